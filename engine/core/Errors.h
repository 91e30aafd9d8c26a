// The engine's error types. Handlers that throw them are stopped by the guarded dispatcher,
// which logs one line; the process carries on.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class EngineError : public std::runtime_error {
public:
    EngineError(const char* kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}
    const char* kind() const { return kind_; }

private:
    const char* kind_;
};

// A required reference was missing when it was used.
class NullReferenceError : public EngineError {
public:
    explicit NullReferenceError(const std::string& message)
        : EngineError("NullReferenceError", message) {}
};

class NotImplementedError : public EngineError {
public:
    explicit NotImplementedError(const std::string& message)
        : EngineError("NotImplementedError", message) {}
};

class ArgumentOutOfRangeError : public EngineError {
public:
    explicit ArgumentOutOfRangeError(const std::string& message)
        : EngineError("ArgumentOutOfRangeError", message) {}
};

class IndexOutOfRangeError : public EngineError {
public:
    explicit IndexOutOfRangeError(const std::string& message)
        : EngineError("IndexOutOfRangeError", message) {}
};

class InvalidOperationError : public EngineError {
public:
    explicit InvalidOperationError(const std::string& message)
        : EngineError("InvalidOperationError", message) {}
};

// A broken asset, template or scene file: names the file, the JSON path and the problem.
class LoadError : public EngineError {
public:
    LoadError(const std::string& file, const std::string& path, const std::string& problem)
        : EngineError("LoadError", file + ": " + (path.empty() ? "/" : path) + ": " + problem),
          file_(file), path_(path), problem_(problem) {}
    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return path_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_, path_, problem_;
};

} // namespace engine
