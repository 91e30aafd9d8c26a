/*
 * Maps the two analytics enums to fixed lower-case text. Each switch has no default, so a compiler
 * can warn when a new enum value lacks a name.
 */
#include "engine/sdk/AnalyticsKit.h"

namespace engine::sdk {

std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Undefined:
        return "undefined";
    case ProgressionStatus::Start:
        return "start";
    case ProgressionStatus::Complete:
        return "complete";
    case ProgressionStatus::Fail:
        return "fail";
    }
    // Reached only by a number cast to the enum that matches no listed value.
    return "undefined";
}

std::string_view TrackingAuthorizationName(TrackingAuthorization answer) {
    switch (answer) {
    case TrackingAuthorization::NotDetermined:
        return "not determined";
    case TrackingAuthorization::Restricted:
        return "restricted";
    case TrackingAuthorization::Denied:
        return "denied";
    case TrackingAuthorization::Authorized:
        return "authorized";
    }
    return "not determined";
}

} // namespace engine::sdk
