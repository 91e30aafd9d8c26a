/*
 * Gives checked access to a collision's contacts. The array has kMaxContacts places but
 * contactCount tells how many are filled: with 2 contacts, index 2 throws.
 */
#include "engine/physics/Collision.h"

#include "engine/core/Errors.h"

#include <string>

namespace engine {

const ContactPoint& Collision::GetContact(int index) const {
    if (index < 0 || index >= contactCount)
        throw IndexOutOfRangeError("Contact " + std::to_string(index) +
                                   " asked of a collision with " + std::to_string(contactCount) +
                                   " contacts");
    return contacts[static_cast<size_t>(index)];
}

} // namespace engine
