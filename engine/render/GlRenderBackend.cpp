/*
 * Turns a frame description into OpenGL calls and keeps GPU copies of meshes and pictures between
 * frames. Initialize has to succeed first: it builds three programs and the fixed buffers, then
 * sets _ready, without which Draw and ReadPixels do nothing. Draw uploads the instances into one
 * shared buffer, runs DrawBatches for opaque and then blended batches, and finishes with
 * DrawOverlay. Meshes and pictures come from caches keyed by address, where MeshFor and TextureFor
 * upload whatever is new or outdated. Collect runs after the drawing, so it cannot delete an
 * object the current frame still has to draw.
 */
#include "engine/render/GlRenderBackend.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/log/Log.h"

namespace engine {

namespace {

// Serves both as the interval between Collect sweeps and as the number of idle frames an overlay
// picture may outlive its last use.
constexpr uint64_t COLLECT_EVERY_FRAMES = 300;

// Interleaved layout of one vertex in a mesh's buffer. The attribute pointers set in MeshFor take
// their offsets from it, and the fields feed shader locations 0, 1 and 2.
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Writes `error` only on failure. The log buffer is zero-filled and one byte is held back, so a
// long driver message is cut at 2047 characters and still terminated.
bool Compile(GLuint shader, const std::string& source, std::string& error) {
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        error = std::string("shader did not compile: ") + log;
        return false;
    }
    return true;
}

/// Points the per-instance attributes (locations 3..9) at `first` in the instance buffer.
void BindInstances(GLuint buffer, uint32_t first) {
    // glVertexAttribPointer captures the buffer bound here and stores it in the bound vertex
    // array, so the mesh's vertex array must already be bound.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const size_t stride = sizeof(InstanceData);
    // GL 3.3 has no base-instance draw call, so a batch starts later in the buffer by moving the
    // pointers: `first` = 10 makes instance 0 read from byte 10 * stride.
    const size_t base = static_cast<size_t>(first) * stride;
    // A mat4 attribute takes four locations, one per column. The offsets start at `base` itself,
    // so the matrix has to be the first thing in InstanceData.
    for (int i = 0; i < 4; ++i) {
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + sizeof(glm::vec4) * i));
    }
    for (int i = 0; i < COLOR_PROPERTY_COUNT; ++i) {
        glVertexAttribPointer(
            7 + i, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(base + offsetof(InstanceData, colors) + sizeof(Color) * i));
    }
}

} // namespace

GlRenderBackend::GlRenderBackend() = default;

// The deletions act on the current context, so the one used for drawing must still be current when
// this runs.
GlRenderBackend::~GlRenderBackend() {
    if (!_ready)
        return;
    for (auto& [_, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    }
    for (auto& [_, t] : _textures)
        glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &_white);
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteVertexArrays(1, &_overlayVao);
    glDeleteBuffers(1, &_overlayVertices);
    glDeleteBuffers(1, &_overlayIndices);
    glDeleteProgram(_toon.id);
    glDeleteProgram(_unlit.id);
    glDeleteProgram(_overlay.id);
}

// Stops at the first failure, so `error` describes one stage only. Uniform locations are looked up
// only after a successful link, because they do not exist before it.
bool GlRenderBackend::Build(Program& p, const std::string& vs, const std::string& fs, std::string& error) {
    GLuint v = glCreateShader(GL_VERTEX_SHADER), f = glCreateShader(GL_FRAGMENT_SHADER);
    bool ok = Compile(v, vs, error) && Compile(f, fs, error);
    if (ok) {
        p.id = glCreateProgram();
        glAttachShader(p.id, v);
        glAttachShader(p.id, f);
        glLinkProgram(p.id);
        GLint linked = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &linked);
        if (!linked) {
            char log[2048] = {};
            glGetProgramInfoLog(p.id, sizeof(log) - 1, nullptr, log);
            error = std::string("shader program did not link: ") + log;
            ok = false;
        }
    }
    // Deleting a shader that is attached to a program only marks it; GL keeps it until the program
    // goes, so this is right after success as well as failure.
    glDeleteShader(v);
    glDeleteShader(f);
    if (!ok)
        return false;
    // A name the program does not use yields -1, which the glUniform calls ignore. That lets one
    // Program struct serve three programs with different uniforms.
    auto loc = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.viewProjection = loc("uViewProjection");
    p.cameraPosition = loc("uCameraPosition");
    p.texture = loc("uTexture");
    p.useTexture = loc("uUseTexture");
    p.alphaOnly = loc("uAlphaOnly");
    p.lightDirection = loc("uLightDirection");
    p.toon = loc("uToon");
    p.fogColor = loc("uFogColor");
    p.fog = loc("uFog");
    p.matrix = loc("uMatrix");
    p.softDisc = loc("uSoftDisc");
    p.distanceField = loc("uDistanceField");
    return true;
}

bool GlRenderBackend::Initialize(glsl::Dialect dialect, std::string& error) {
    using glsl::Complete;
    // The first two programs share the mesh sources and differ only in the TOON define, which
    // switches the two-tone lighting on.
    if (!Build(_toon, Complete(dialect, "#define TOON 1\n", glsl::MESH_VERTEX),
               Complete(dialect, "#define TOON 1\n", glsl::MESH_FRAGMENT), error) ||
        !Build(_unlit, Complete(dialect, "", glsl::MESH_VERTEX), Complete(dialect, "", glsl::MESH_FRAGMENT),
               error) ||
        !Build(_overlay, Complete(dialect, "", glsl::OVERLAY_VERTEX),
               Complete(dialect, "", glsl::OVERLAY_FRAGMENT), error))
        return false;

    glGenBuffers(1, &_instanceBuffer);
    glGenVertexArrays(1, &_overlayVao);
    glGenBuffers(1, &_overlayVertices);
    glGenBuffers(1, &_overlayIndices);
    // The vertex array records the attribute pointers and the element buffer binding, so
    // DrawOverlay later needs to bind only this one object.
    glBindVertexArray(_overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, _overlayVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _overlayIndices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DrawVertex),
                          reinterpret_cast<const void*>(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex),
                          reinterpret_cast<const void*>(offsetof(DrawVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(DrawVertex),
                          reinterpret_cast<const void*>(offsetof(DrawVertex, color)));
    glBindVertexArray(0);

    // One opaque white texel, bound wherever there is no picture, so that the sampler has a valid
    // texture to read. All four bytes are equal, so byte order does not matter.
    const uint32_t white = 0xFFFFFFFFu;
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // GL keeps an error flag until it is queried, so this one check covers the setup calls above
    // it.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(err) + " while setting up the renderer";
        return false;
    }
    _ready = true;
    return true;
}

// Returns the up-to-date GPU copy, or null when the mesh is invalid. The pointer refers into
// `_meshes`; unordered_map keeps element addresses through rehashing, so it holds until Collect
// erases the entry.
GlRenderBackend::GpuMesh* GlRenderBackend::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    // Inserts an empty entry on first sight; its zero vao is what marks it as fresh.
    GpuMesh& g = _meshes[mesh.get()];
    bool fresh = g.vao == 0;
    // A different mesh may have been created at the address of a deleted one.
    if (!fresh && g.owner.lock() == mesh && g.version == mesh->Version())
        return &g;
    // This has to come before the copy loop below, which indexes normals and uvs by the number of
    // positions.
    if (!mesh->IsValid()) {
        // Once per edit of the mesh, not once per frame.
        if (g.rejectedVersion != mesh->Version() || g.owner.lock() != mesh) {
            Log::Error("Renderer: mesh '" + mesh->Name() +
                       "' has mismatched arrays or bad indices; not drawn");
            g.rejectedVersion = mesh->Version();
            g.owner = mesh;
        }
        return nullptr;
    }
    // Objects and attribute layout are made once. Later uploads refill the same buffer names, so
    // the pointers recorded in the vertex array stay valid.
    if (fresh) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vertexBuffer);
        glGenBuffers(1, &g.indexBuffer);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
        // Divisor 1 advances these attributes once per instance instead of once per vertex. Their
        // pointers are left to BindInstances, since they change with each batch.
        for (int i = 3; i <= 9; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribDivisor(i, 1);
        }
    } else {
        glBindVertexArray(g.vao);
    }
    std::vector<MeshVertex> vertices(mesh->positions.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {mesh->positions[i], mesh->normals[i], mesh->uvs[i]};
    // The GL_ARRAY_BUFFER binding is not part of the vertex array and must be made again, whereas
    // the element buffer came with the vertex array bound above.
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.owner = mesh;
    g.version = mesh->Version();
    g.indexCount = static_cast<int>(mesh->indices.size());
    return &g;
}

// Creates the texture on first use and otherwise replaces its contents under the same id, then
// records the values that TextureFor compares to decide whether the copy is stale.
void GlRenderBackend::Upload(GpuTexture& t, const Image& image) {
    if (t.id == 0)
        glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up top-first, so texture coordinate v = 0 is the picture's top row, as the
    // overlay's uvs expect; mesh shaders flip their bottom-up uvs.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width(), image.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.Pixels().data());
    // The default minification filter expects mipmaps. Only level 0 is uploaded, so without this a
    // larger picture would count as incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.version = image.Version();
    t.serial = image.Serial();
    t.width = image.Width();
    t.height = image.Height();
}

// Returns a texture id that is ready to bind. `owner` is given for material pictures and null for
// overlay pictures, and this decides which rule Collect uses to free the entry.
uint32_t GlRenderBackend::TextureFor(const Image* image, const std::shared_ptr<const Image>* owner) {
    if (image == nullptr || image->Empty())
        return _white;
    GpuTexture& t = _textures[image];
    t.lastUsed = _frames;
    // The address alone does not identify a picture, so the serial tells a new one at a reused
    // address from the old, and the version tells an edit of the same one.
    bool stale = t.id == 0 || t.serial != image->Serial() || t.version != image->Version() ||
                 t.width != image->Width() || t.height != image->Height();
    if (owner != nullptr) {
        // Compare before overwriting: an expired or different owner means that the entry was
        // filled from another picture.
        if (t.owner.lock() != *owner)
            stale = true;
        t.owner = *owner;
        t.owned = true;
    }
    if (stale)
        Upload(t, *image);
    return t.id;
}

// Frees GPU copies on every 300th frame only, which keeps the walk over both maps off the other
// frames.
void GlRenderBackend::Collect(uint64_t frameNumber) {
    if (frameNumber % COLLECT_EVERY_FRAMES != 0)
        return;
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        // A mesh that was rejected before any upload has zero names here, which the glDelete calls
        // ignore.
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        // Example for an overlay picture: last used in frame 299, it stays at the sweep of frame
        // 300 (gap 1) and goes at 600 (gap 301). Last used in frame 300, it survives 600 (gap
        // exactly 300) and goes at 900.
        const GpuTexture& t = it->second;
        // Material pictures are shared-owned and go when their last owner does; overlay
        // pictures are raw pointers and go once no frame has used them for a while.
        bool gone = t.owned ? t.owner.expired() : _frames - t.lastUsed > COLLECT_EVERY_FRAMES;
        if (gone) {
            glDeleteTextures(1, &it->second.id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Draws the batches of one pass in list order: `blended` false picks Opaque materials, true picks
// the rest. It adds to `calls` without resetting it, so the passes and overlays share one count.
void GlRenderBackend::DrawBatches(const RenderFrame& frame, bool blended, int& calls) {
    const RenderSettings& s = frame.settings;
    // Normalizing a zero vector would divide by zero and spread NaN through the shading, so a
    // missing direction becomes straight down.
    glm::vec3 light =
        glm::length(s.lightDirection) > 0.0f ? glm::normalize(s.lightDirection) : glm::vec3(0, -1, 0);
    const Program* current = nullptr;
    for (const MeshBatch& batch : frame.batches) {
        if (batch.instanceCount == 0 || !batch.mesh || !batch.material)
            continue;
        const Material& m = *batch.material;
        if ((m.blend != BlendMode::Opaque) != blended)
            continue;
        GpuMesh* g = MeshFor(batch.mesh);
        if (g == nullptr)
            continue;
        const Program& p = m.shader == ShaderKind::Toon ? _toon : _unlit;
        // Uniform values belong to the program, so the per-frame ones are set only on a switch.
        // Neighbouring batches with the same shader skip this block.
        if (current != &p) {
            current = &p;
            glUseProgram(p.id);
            glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
            glUniform3fv(p.cameraPosition, 1, glm::value_ptr(frame.cameraPosition));
            glUniform3fv(p.lightDirection, 1, glm::value_ptr(light));
            glUniform4f(p.fogColor, s.fogColor.r, s.fogColor.g, s.fogColor.b, s.fogColor.a);
            glUniform1i(p.texture, 0);
        }
        glUniform2f(p.toon, m.toonThreshold, m.toonSmoothness);
        // The third component is the fog switch: both the frame and the material must want fog,
        // otherwise 0 cancels it in the shader.
        glUniform3f(p.fog, s.fogStart, s.fogEnd, (s.fogEnabled && m.receivesFog) ? 1.0f : 0.0f);
        glUniform1f(p.useTexture, m.texture ? 1.0f : 0.0f);
        glUniform1f(p.alphaOnly, m.textureAlphaOnly ? 1.0f : 0.0f);
        glUniform1f(p.softDisc, batch.softDisc ? 1.0f : 0.0f);
        glActiveTexture(GL_TEXTURE0);
        // TextureFor takes the address of a pointer to const Image, so a converted copy is needed;
        // `m.texture` itself has another type.
        std::shared_ptr<const Image> owner = m.texture;
        glBindTexture(GL_TEXTURE_2D, TextureFor(m.texture.get(), &owner));
        if (m.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        // With source 0.8, alpha 0.5 and 0.6 already on screen, Alpha gives 0.4 + 0.3 = 0.7, while
        // Additive gives 0.4 + 0.6 = 1.0.
        if (blended)
            glBlendFunc(GL_SRC_ALPHA, m.blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        // Bound only now because MeshFor may have uploaded and left no vertex array bound.
        // BindInstances then writes its pointers into this one.
        glBindVertexArray(g->vao);
        BindInstances(_instanceBuffer, batch.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instanceCount));
        ++calls;
    }
    glBindVertexArray(0);
}

// `commands` holds indices into `frame.overlay.commands`, drawn in the order given. World commands
// use the camera's matrix; screen commands use pixels with the origin at the bottom left, so x =
// 200 in an 800 wide frame lands at -0.5 in clip space.
void GlRenderBackend::DrawOverlay(const RenderFrame& frame, const std::vector<uint32_t>& commands, bool world,
                                  int& calls) {
    if (commands.empty())
        return;
    glUseProgram(_overlay.id);
    glm::mat4 matrix = world ? frame.viewProjection
                             : glm::ortho(0.0f, static_cast<float>(frame.width), 0.0f,
                                          static_cast<float>(frame.height), -1.0f, 1.0f);
    glUniformMatrix4fv(_overlay.matrix, 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform1i(_overlay.texture, 0);
    glBindVertexArray(_overlayVao);
    glActiveTexture(GL_TEXTURE0);
    for (uint32_t index : commands) {
        const DrawCommand& c = frame.overlay.commands[index];
        if (c.indexCount == 0)
            continue;
        glUniform1f(_overlay.useTexture, c.texture ? 1.0f : 0.0f);
        glUniform1f(_overlay.alphaOnly, c.alphaOnly ? 1.0f : 0.0f);
        // A distance field is meaningful only with a picture to read it from, so the flag is
        // dropped when there is none.
        glUniform1f(_overlay.distanceField, c.distanceField && c.texture != nullptr ? 1.0f : 0.0f);
        glBindTexture(GL_TEXTURE_2D, TextureFor(c.texture, nullptr));
        // The last argument is a byte offset into the bound element buffer: `firstIndex` 6 becomes
        // 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(c.firstIndex) * sizeof(uint32_t)));
        ++calls;
    }
    glBindVertexArray(0);
}

void GlRenderBackend::Draw(const RenderFrame& frame, FrameStats& stats) {
    stats.drawCalls = 0;
    if (!_ready)
        return;
    // Advanced before any drawing, since TextureFor stamps entries with this number and Collect
    // measures idle time against it.
    ++_frames;
    // Kept for ReadPixels, which has no frame to take the size from.
    _width = frame.width;
    _height = frame.height;
    int calls = 0;
    glViewport(0, 0, frame.width, frame.height);
    // glClear obeys the depth mask, so depth writes must be on or the old depth values would
    // remain.
    glDepthMask(GL_TRUE);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (!frame.instances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        size_t bytes = frame.instances.size() * sizeof(InstanceData);
        // Grows by half again and never shrinks: 1000 bytes needed reserves 1500, and a later
        // frame of 1400 keeps that size.
        if (bytes > _instanceCapacity)
            _instanceCapacity = bytes + bytes / 2;
        // Fresh storage every frame (orphaning), so the driver need not wait for last frame's.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frame.instances.data());
    }

    // The scene: opaque batches with depth writes, then blended ones over them.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    DrawBatches(frame, false, calls);
    glEnable(GL_BLEND);
    // Blended batches are still tested against the opaque depth but leave no depth of their own,
    // so they do not hide each other.
    glDepthMask(GL_FALSE);
    DrawBatches(frame, true, calls);

    // Overlays: world labels depth-tested against the scene, then the screen in order.
    glDisable(GL_CULL_FACE);
    // Set again because the last blended batch may have left the additive factors in place.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!frame.overlay.commands.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, _overlayVertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(frame.overlay.vertices.size() * sizeof(DrawVertex)),
                     frame.overlay.vertices.data(), GL_STREAM_DRAW);
        // The element buffer binding lives in the vertex array, so binding it directs the index
        // upload to the overlay's own buffer.
        glBindVertexArray(_overlayVao);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(frame.overlay.indices.size() * sizeof(uint32_t)),
                     frame.overlay.indices.data(), GL_STREAM_DRAW);
        glBindVertexArray(0);
        // World commands are placed with the view-projection matrix, which needs a camera; screen
        // commands do not.
        if (frame.hasCamera)
            DrawOverlay(frame, frame.worldCommands, true, calls);
        glDisable(GL_DEPTH_TEST);
        DrawOverlay(frame, frame.screenCommands, false, calls);
    }
    glDepthMask(GL_TRUE);

    // Reports only in the first three frames, so an error that repeats cannot flood the log.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR && _frames < 4)
        Log::Error("Renderer: OpenGL error " + std::to_string(err) + " while drawing");
    Collect(_frames);
    stats.drawCalls = calls;
}

// Uses the size remembered by the last Draw, so it returns false before the first one. `out` is
// left untouched on failure, as it is resized only after the read succeeds.
bool GlRenderBackend::ReadPixels(Image& out) {
    if (!_ready || _width <= 0 || _height <= 0)
        return false;
    std::vector<uint8_t> rows(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    if (glGetError() != GL_NO_ERROR) {
        Log::Error("Renderer: reading the frame back failed");
        return false;
    }
    out.Resize(_width, _height);
    auto& px = out.MutablePixels();
    const size_t stride = static_cast<size_t>(_width) * 4;
    // GL rows run bottom-up; pictures are stored top-down. The window is opaque.
    for (int y = 0; y < _height; ++y) {
        // With a height of 480, output row 0 comes from GL row 479 and row 479 from GL row 0.
        const uint8_t* src = rows.data() + static_cast<size_t>(_height - 1 - y) * stride;
        uint8_t* dst = px.data() + static_cast<size_t>(y) * stride;
        for (size_t i = 0; i < stride; i += 4) {
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i + 2];
            dst[i + 3] = 255;
        }
    }
    out.MarkChanged();
    return true;
}

} // namespace engine
