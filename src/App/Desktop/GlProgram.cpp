/*
 * Compiles two shaders and links them into one program, logging the driver's message when a stage
 * fails. The id is nonzero only after a successful link, and the destructor relies on that.
 */
#include "App/Desktop/GlProgram.h"

#include <vector>

#include "Engine/Log/Debug.h"

namespace Gulpa::App {

namespace {

GLuint Compile(GLenum type, const char* source, const std::string& name) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte is allocated, so the message is a valid string even when the driver
    // reports no log.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    Engine::Debug::LogError("Shader '" + name + "' does not compile: " + log.data());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource,
                     const std::string& name) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    if (!vs || !fs) {
        // One of the two may have compiled and must be freed; OpenGL ignores a delete of 0.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
    // Attached shaders are only marked here and live until the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(_id, sizeof log, nullptr, log);
        Engine::Debug::LogError("Shader '" + name + "' does not link: " + log);
        glDeleteProgram(_id);
        // Cleared so that the destructor does not delete the program again.
        _id = 0;
    }
}

GlProgram::~GlProgram() {
    if (_id)
        glDeleteProgram(_id);
}

}  // namespace Gulpa::App
