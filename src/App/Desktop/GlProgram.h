#pragma once
// A linked OpenGL shader program from vertex and fragment source. A compile or link failure is
// logged with the driver's message and leaves the program empty (Id 0: nothing is drawn).
#include <string>

#include <epoxy/gl.h>

namespace Gulpa::App {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const char* vertexSource, const char* fragmentSource, const std::string& name);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Id() const { return _id; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }
    void Use() const { glUseProgram(_id); }

private:
    GLuint _id = 0;
};

}  // namespace Gulpa::App
