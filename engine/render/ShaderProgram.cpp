/*
 * Turns a pair of GLSL sources into a linked GL program and feeds its uniforms. Build compiles
 * each stage through Compile, links them and replaces program_ only when all of that has worked,
 * so a failed rebuild keeps the earlier program. The Set overloads write to whichever program is
 * current, so Use has to come before them.
 */
#include "engine/render/ShaderProgram.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

// Returns 0 on failure, with the stage, the name and the driver's log in error and the shader
// object already deleted.
GLuint Compile(GLenum type, const char* src, const char* name, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
    error = std::string("shader \"") + name + "\" (" + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            ") does not compile: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* name, const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, name, error);
  if (!v) return false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // GL keeps an attached shader until its program is deleted, so dropping both here suits a good
  // link and a failed one alike.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetProgramInfoLog(p, sizeof(log) - 1, nullptr, log);
    error = std::string("shader \"") + name + "\" does not link: " + log;
    glDeleteProgram(p);
    return false;
  }
  if (program_) glDeleteProgram(program_);
  program_ = p;
  return true;
}

void ShaderProgram::Use() const { glUseProgram(program_); }
int ShaderProgram::Location(const char* uniform) const { return glGetUniformLocation(program_, uniform); }
void ShaderProgram::Set(int loc, float v) { glUniform1f(loc, v); }
void ShaderProgram::Set(int loc, int v) { glUniform1i(loc, v); }
void ShaderProgram::Set(int loc, Vec2 v) { glUniform2f(loc, v.x, v.y); }
void ShaderProgram::Set(int loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }
void ShaderProgram::Set(int loc, Vec4 v) { glUniform4f(loc, v.x, v.y, v.z, v.w); }
// No transpose is asked for, because glm stores matrices column by column as GL expects.
void ShaderProgram::Set(int loc, const glm::mat3& m) { glUniformMatrix3fv(loc, 1, GL_FALSE, glm::value_ptr(m)); }
void ShaderProgram::Set(int loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m)); }

}  // namespace engine
