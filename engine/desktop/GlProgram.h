// GlProgram: a linked vertex + fragment shader pair. The sources are written once for
// GLSL 3.30 and ES 3.00 alike; the context's header line (version, precision) goes first.
#pragma once

#include "engine/desktop/DesktopWindow.h"

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace engine::desktop {

class GlProgram {
public:
    // Throws DesktopError with the compiler's log, naming the program.
    GlProgram(const GlInfo& gl, std::string_view name, std::string_view vertexSource,
              std::string_view fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return program_; }
    void Use() const { glUseProgram(program_); }
    // -1 when the program has no such (active) uniform.
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

} // namespace engine::desktop
