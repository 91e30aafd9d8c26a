/*
 * Compiles two shaders and links them into a program, needing a current GL context throughout.
 * Compile puts the context's header before the source, and the constructor passes its handles on
 * to program_. Each failure path reads the log, deletes the GL objects made so far and throws,
 * because a constructor that throws never reaches its destructor.
 */
#include "engine/desktop/GlProgram.h"

#include "engine/desktop/DesktopError.h"

#include <vector>

namespace engine::desktop {

namespace {

GLuint Compile(GLenum kind, const GlInfo& gl, std::string_view source, std::string_view name) {
    GLuint shader = glCreateShader(kind);
    const char* parts[2] = {gl.shaderHeader(), source.data()};
    // -1 marks the header as null-terminated; a string_view promises no terminator, so the source
    // goes with its length.
    GLint lengths[2] = {-1, static_cast<GLint>(source.size())};
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // GL reports 0 when there is no log, so at least one zeroed char is kept and log.data() is
        // still a valid empty string.
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw DesktopError(std::string(name) +
                           (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                           " shader does not compile: " + log.data());
    }
    return shader;
}

} // namespace

GlProgram::GlProgram(const GlInfo& gl, std::string_view name, std::string_view vertexSource,
                     std::string_view fragmentSource) {
    GLuint vs = Compile(GL_VERTEX_SHADER, gl, vertexSource, name);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, gl, fragmentSource, name);
    } catch (...) {
        // vs is a bare GL name that nothing else would free.
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // GL only flags an attached shader for deletion, so both live on until the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program_, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteProgram(program_);
        throw DesktopError(std::string(name) + " shaders do not link: " + log.data());
    }
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

} // namespace engine::desktop
