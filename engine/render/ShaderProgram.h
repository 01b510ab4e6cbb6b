#pragma once
// A linked GLSL ES 3.00 program. Compile and link errors come back as text with the program's name
// and the driver's log; a failed program is simply not valid().
#include <string>

#include "engine/core/Math.h"

namespace engine {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
  bool valid() const { return program_ != 0; }
  void Use() const;
  unsigned id() const { return program_; }

  // Uniform locations are looked up once by the owner and kept; -1 (unused) is ignored by GL.
  int Location(const char* uniform) const;
  static void Set(int loc, float v);
  static void Set(int loc, int v);
  static void Set(int loc, Vec2 v);
  static void Set(int loc, Vec3 v);
  static void Set(int loc, Vec4 v);
  static void Set(int loc, const glm::mat3& m);
  static void Set(int loc, const Mat4& m);

 private:
  unsigned program_ = 0;
};

}  // namespace engine
