/*
 * Copies a mesh into GPU buffers at construction, draws it as indexed triangles, and frees the
 * buffers with the object. Only the index count and bounds stay on the CPU side, so the MeshData
 * may go afterwards. Construction, drawing and destruction all need a current GL context.
 */
#include "engine/render/GpuMesh.h"

#include <GLES3/gl3.h>

#include <cstddef>

namespace engine {

GpuMesh::GpuMesh(const MeshData& data)
    : indexCount_(static_cast<int>(data.indices.size())), min_(data.boundsMin), max_(data.boundsMax) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be made while vao_ is bound; Draw then binds
  // only the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  auto attrib = [](GLuint loc, size_t offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offset));
  };
  attrib(kPosition, offsetof(MeshVertex, position));
  attrib(kNormal, offsetof(MeshVertex, normal));
  attrib(kSmoothNormal, offsetof(MeshVertex, smoothNormal));
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  glDeleteBuffers(1, &ibo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::Draw() const {
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
