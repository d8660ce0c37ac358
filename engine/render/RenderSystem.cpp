/*
 * Builds the description of each frame from the live components and hands it to the backend. The
 * first build also collects components that were already running. BuildFrame resets the shared
 * `_frame` and `_stats`, picks the camera, and then lets meshes, sprites, particles and overlays
 * append to them in turn. That sequence matters, because batches are kept in the order they should
 * be drawn and each one names its instances by a range in a single shared array.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/MeshShapes.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// Marks a renderer that joined no batch this frame; real values are indices into `_batchKeys`.
constexpr uint32_t NOT_DRAWN = 0xFFFFFFFFu;

bool LayerVisible(uint32_t mask, int layer) {
    // The range test must come first, since shifting a 32-bit value by 32 or more, or by a
    // negative number, is undefined. A mask of 5 shows layers 0 and 2.
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

/// The six planes of the view volume (normals inwards) from a GL-style clip matrix.
void FrustumPlanes(const glm::mat4& m, glm::vec4 out[6]) {
    // glm stores columns, so m[column][row] is gathered here into the rows of the matrix.
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A point is in view when -w <= x <= w in clip space, and the same for y and z. The left side
    // is w + x >= 0, which is row 3 plus row 0 applied to the world point; the other five follow
    // the same pattern.
    out[0] = r3 + r0;
    out[1] = r3 - r0;
    out[2] = r3 + r1;
    out[3] = r3 - r1;
    out[4] = r3 + r2;
    out[5] = r3 - r2;
    for (int i = 0; i < 6; ++i) {
        // Unit normals make the plane equation give a true distance, which SphereVisible compares
        // with a radius.
        float len = glm::length(glm::vec3(out[i]));
        if (len > 0.0f)
            out[i] /= len;
    }
}

// Rejects a sphere only when it lies wholly behind one plane. One just outside a corner of the
// view can still pass, which costs a needless draw but never hides something visible.
bool SphereVisible(const glm::vec4 planes[6], const glm::vec3& centre, float radius) {
    for (int i = 0; i < 6; ++i)
        if (glm::dot(glm::vec3(planes[i]), centre) + planes[i].w < -radius)
            return false;
    return true;
}

std::shared_ptr<Material> BlendedUnlit(const char* name, std::shared_ptr<Image> texture) {
    auto m = std::make_shared<Material>(name, ShaderKind::Unlit);
    m->blend = BlendMode::Alpha;
    m->doubleSided = true;
    m->texture = std::move(texture);
    return m;
}

} // namespace

RenderSystem::RenderSystem(std::unique_ptr<IRenderBackend> backend) : _backend(std::move(backend)) {
    // One unit quad serves all sprites and particles; their size comes from the instance matrix.
    _quad = shapes::Quad(1.0f, 1.0f);
    _quad->SetName("SpriteQuad");
    // No picture: the renderer draws untextured particles as soft round puffs by itself.
    _defaultParticleMaterial = BlendedUnlit("DefaultParticle", nullptr);
    _plainSpriteMaterial = BlendedUnlit("PlainSprite", nullptr);
}

RenderSystem::~RenderSystem() {
    // Components that outlive the system must not keep slots into lists that are gone.
    _meshRenderers.Clear();
    _sprites.Clear();
    _particleSystems.Clear();
    _cameras.Clear();
    _lights.Clear();
}

RenderSystem* RenderSystem::Find(Runtime& runtime) {
    return runtime.GetSystem<RenderSystem>();
}

// Null and repeated sources are ignored. The system keeps a bare pointer, so a source must be
// removed before it is destroyed. The order of adding is the order in which overlays are built.
void RenderSystem::AddOverlaySource(IOverlaySource* source) {
    if (source != nullptr &&
        std::find(_overlaySources.begin(), _overlaySources.end(), source) == _overlaySources.end())
        _overlaySources.push_back(source);
}

void RenderSystem::RemoveOverlaySource(IOverlaySource* source) {
    std::erase(_overlaySources, source);
}

// The highest depth wins and the earlier list entry wins a tie. Removing a camera can reorder the
// list, so give cameras distinct depths if the choice matters. Null when no camera is active.
Camera* RenderSystem::MainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : _cameras.Items())
        if (c->IsActiveAndEnabled() && (best == nullptr || c->depth > best->depth))
            best = c;
    return best;
}

namespace {
// Components that were already running when the render system joined the runtime.
template <class T>
void AddRunning(World& world, RenderList<T>& list) {
    // RenderList::Add ignores an item that already has a slot, so components that are listed by
    // now are not entered twice.
    for (T* item : world.FindObjectsOfType<T>())
        if (item->IsActiveAndEnabled())
            list.Add(item);
}
} // namespace

void RenderSystem::ScanWorld(Runtime& runtime) {
    World& world = runtime.GetWorld();
    AddRunning(world, _meshRenderers);
    AddRunning(world, _sprites);
    AddRunning(world, _particleSystems);
    AddRunning(world, _cameras);
    AddRunning(world, _lights);
}

// Groups visible renderers by mesh and material in two passes: the first counts, the second writes
// the instances straight into place. Both use the same index into the renderer list, so it must
// not change in between. Needs `_frame.cameraPosition` to be set already.
void RenderSystem::AddMeshBatches(const glm::vec4 planes[6], uint32_t mask) {
    const auto& items = _meshRenderers.Items();
    _batchIndex.clear();
    _rendererBatch.assign(items.size(), NOT_DRAWN);
    std::vector<uint32_t>& counts = _batchCounts;
    std::vector<BatchKey>& keys = _batchKeys;
    counts.clear();
    keys.clear();

    // Pass 1: which batch each visible renderer joins, and how many each batch holds.
    for (size_t i = 0; i < items.size(); ++i) {
        MeshRenderer* r = items[i];
        const Mesh* mesh = r->GetMesh().get();
        const Material* material = r->GetMaterial().get();
        if (mesh == nullptr || material == nullptr || mesh->indices.empty() ||
            !LayerVisible(mask, r->Owner().Layer()))
            continue;
        const glm::mat4& model = r->GetTransform().LocalToWorld();
        const Bounds& b = mesh->GetBounds();
        // The box is tested as a sphere: half its diagonal, scaled by the largest axis scale,
        // which is the longest of the first three matrix columns. A box of size (2, 2, 1) has
        // diagonal 3, so at scale 2 the radius is 3.
        glm::vec3 centre = glm::vec3(model * glm::vec4(b.Center(), 1.0f));
        float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
        if (!SphereVisible(planes, centre, glm::length(b.Size()) * 0.5f * scale)) {
            ++_stats.culled;
            continue;
        }
        // Distance is compared squared to spare a square root. A lowDetailDistance of 0 turns the
        // switch off. Culling has already used the full mesh's bounds.
        if (mesh->lowDetail && mesh->lowDetailDistance > 0.0f && !mesh->lowDetail->indices.empty()) {
            glm::vec3 d = centre - _frame.cameraPosition;
            if (glm::dot(d, d) > mesh->lowDetailDistance * mesh->lowDetailDistance)
                mesh = mesh->lowDetail.get();
        }
        // A new key gets the next free index. Near and far copies of one object land in different
        // batches, because the swapped mesh is part of the key.
        auto [it, inserted] =
            _batchIndex.try_emplace(BatchKey{mesh, material}, static_cast<uint32_t>(keys.size()));
        if (inserted) {
            keys.push_back({mesh, material});
            counts.push_back(0);
        }
        _rendererBatch[i] = it->second;
        ++counts[it->second];
    }

    // Opaque batches draw first, then blended ones, each group in first-seen order.
    std::vector<uint32_t>& order = _batchOrder;
    order.resize(keys.size());
    for (size_t k = 0; k < keys.size(); ++k)
        order[k] = static_cast<uint32_t>(k);
    // Blended surfaces need the opaque ones behind them drawn already. The stable version keeps
    // first-seen order within both groups.
    std::stable_partition(order.begin(), order.end(),
                          [&](uint32_t k) { return keys[k].material->blend == BlendMode::Opaque; });
    std::vector<uint32_t>& slotOf = _batchSlot;
    slotOf.resize(keys.size());
    uint32_t first = static_cast<uint32_t>(_frame.instances.size());
    _batchFill.assign(keys.size(), 0);
    size_t batchBase = _frame.batches.size();
    // Hands each batch its range of instances and notes where it ended up. If key 0 is blended
    // with 3 instances and key 1 opaque with 2, key 1 comes first with instances 0 to 1 and key 0
    // second with 2 to 4.
    for (size_t n = 0; n < order.size(); ++n) {
        uint32_t k = order[n];
        slotOf[k] = static_cast<uint32_t>(batchBase + n);
        MeshBatch batch;
        batch.firstInstance = first;
        batch.instanceCount = counts[k];
        first += counts[k];
        _frame.batches.push_back(std::move(batch));
    }
    _frame.instances.resize(first);

    // Pass 2: write each renderer's matrix and colours into its batch's range.
    for (size_t i = 0; i < items.size(); ++i) {
        uint32_t k = _rendererBatch[i];
        if (k == NOT_DRAWN)
            continue;
        MeshRenderer* r = items[i];
        MeshBatch& batch = _frame.batches[slotOf[k]];
        // The keys hold bare pointers, so the first renderer of a batch supplies the owning ones.
        // If the key's mesh is not the renderer's own, pass 1 chose the low-detail one.
        if (!batch.mesh) {
            const std::shared_ptr<Mesh>& own = r->GetMesh();
            batch.mesh = keys[k].mesh == own.get() ? own : own->lowDetail;
            batch.material = r->GetMaterial();
        }
        // `_batchFill` counts the instances written so far and so gives the next free place in the
        // batch's range.
        InstanceData& inst = _frame.instances[batch.firstInstance + _batchFill[k]++];
        inst.model = r->GetTransform().LocalToWorld();
        r->ResolveColors(inst.colors);
        // Uses the batch's mesh, so distant objects count with their low-detail triangles.
        _stats.triangles += static_cast<int>(batch.mesh->TriangleCount());
    }
}

std::shared_ptr<Material> RenderSystem::MaterialForSprite(const std::shared_ptr<Image>& image) {
    if (!image)
        return _plainSpriteMaterial;
    // A picture seen for the first time gets an empty entry here, filled just below. Returning the
    // same material for the same picture every frame is what lets AddSprites group by material
    // pointer.
    SpriteMaterial& entry = _spriteMaterials[image.get()];
    if (!entry.material || entry.image.lock() != image) {
        entry.image = image;
        entry.material = BlendedUnlit("Sprite", image);
    }
    return entry.material;
}

// Sprites are filtered by layer only, not tested against the view. Groups are drawn in first-seen
// order, without sorting by distance.
void RenderSystem::AddSprites(uint32_t mask, const glm::quat& cameraRotation) {
    // Few enough to group through a small map; each picture becomes one instanced quad draw.
    std::vector<std::pair<std::shared_ptr<Material>, std::vector<InstanceData>>> groups;
    // Maps a material to its place in `groups`; the vector keeps the order steady, which iterating
    // the map would not.
    std::unordered_map<const Material*, size_t> groupOf;
    for (SpriteRenderer* s : _sprites.Items()) {
        if (!LayerVisible(mask, s->Owner().Layer()))
            continue;
        std::shared_ptr<Material> material = MaterialForSprite(s->sprite);
        auto [it, inserted] = groupOf.try_emplace(material.get(), groups.size());
        if (inserted)
            groups.push_back({material, {}});
        const Transform& t = s->GetTransform();
        glm::vec3 scale = t.LossyScale() * glm::vec3(s->size, 1.0f);
        // Read from the last step to the first, as it acts on the quad: shift by the pivot, scale,
        // rotate, move to the world position.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), t.Position());
        m *= glm::mat4_cast(s->billboard ? cameraRotation : t.Rotation());
        m = glm::scale(m, scale);
        // The shift is in units of the unscaled quad, so it grows with the sprite. A pivot of
        // (0.5, 0.5) moves nothing; (0.5, 0) moves the quad up by half its height.
        m = glm::translate(m, glm::vec3(0.5f - s->pivot.x, 0.5f - s->pivot.y, 0.0f));
        InstanceData inst;
        inst.model = m;
        inst.colors[0] = s->color;
        groups[it->second].second.push_back(inst);
        ++_stats.sprites;
    }
    for (auto& [material, instances] : groups) {
        MeshBatch batch;
        batch.mesh = _quad;
        batch.material = material;
        // Instances of a group go in as one block at the end of the array, since a batch can only
        // name a continuous range.
        batch.firstInstance = static_cast<uint32_t>(_frame.instances.size());
        batch.instanceCount = static_cast<uint32_t>(instances.size());
        _frame.instances.insert(_frame.instances.end(), instances.begin(), instances.end());
        _frame.batches.push_back(std::move(batch));
        _stats.triangles += static_cast<int>(instances.size() * _quad->TriangleCount());
    }
}

// Works like AddSprites, but every quad faces the camera, so the rotation matrix is made once.
// Particle positions are used as world positions; the emitter's own transform plays no part here.
void RenderSystem::AddParticles(uint32_t mask, const glm::quat& cameraRotation) {
    std::vector<std::pair<std::shared_ptr<Material>, std::vector<InstanceData>>> groups;
    std::unordered_map<const Material*, size_t> groupOf;
    glm::mat4 facing = glm::mat4_cast(cameraRotation);
    for (ParticleSystem* ps : _particleSystems.Items()) {
        if (ps->Particles().empty() || !LayerVisible(mask, ps->Owner().Layer()))
            continue;
        std::shared_ptr<Material> material = ps->material ? ps->material : _defaultParticleMaterial;
        auto [it, inserted] = groupOf.try_emplace(material.get(), groups.size());
        if (inserted)
            groups.push_back({material, {}});
        auto& out = groups[it->second].second;
        float fade = std::clamp(ps->settings.fadeOutFraction, 0.0f, 1.0f);
        for (const ParticleSystem::Particle& p : ps->Particles()) {
            InstanceData inst;
            inst.model = glm::translate(glm::mat4(1.0f), p.position) * facing;
            inst.model = glm::scale(inst.model, glm::vec3(p.size));
            inst.colors[0] = p.color;
            // Share of life still ahead, from 1 down to 0. With a fade of 0.25, a particle aged
            // 1.8 of 2 seconds has 0.1 left and keeps 0.1 / 0.25 = 40% of its alpha. The test for
            // a positive fade also avoids dividing by zero.
            float left = 1.0f - p.age / p.lifetime;
            if (fade > 0.0f && left < fade)
                inst.colors[0].a *= left / fade;
            out.push_back(inst);
        }
        _stats.particles += static_cast<int>(ps->Particles().size());
    }
    for (auto& [material, instances] : groups) {
        MeshBatch batch;
        batch.mesh = _quad;
        batch.material = material;
        batch.firstInstance = static_cast<uint32_t>(_frame.instances.size());
        batch.instanceCount = static_cast<uint32_t>(instances.size());
        batch.softDisc = !material->texture; // a picture of its own gives the particle its shape
        _frame.instances.insert(_frame.instances.end(), instances.begin(), instances.end());
        _frame.batches.push_back(std::move(batch));
        _stats.triangles += static_cast<int>(instances.size() * _quad->TriangleCount());
    }
}

void RenderSystem::AddOverlays(int width, int height) {
    DrawList& list = _frame.overlay;
    for (IOverlaySource* source : _overlaySources)
        source->BuildOverlay(list, width, height);
    const Color& tint = _settings.screenTint;
    // The tint quad covers the whole screen and is added after all sources. Its place in the
    // drawing order comes from its sort order, not from being added last.
    if (tint.a > 0.0f) {
        float w = static_cast<float>(width), h = static_cast<float>(height);
        const glm::vec3 corners[4] = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
        const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        list.AddQuad(DrawCommand::Space::Screen,
                     _settings.tintOverUi ? RenderFrame::TINT_OVER_UI : RenderFrame::TINT_UNDER_UI, nullptr,
                     false, corners, uvs, tint);
    }
    for (uint32_t i = 0; i < list.commands.size(); ++i) {
        // Commands without indices draw nothing and are left out of both lists, and so out of the
        // count.
        if (list.commands[i].indexCount == 0)
            continue;
        if (list.commands[i].space == DrawCommand::Space::World)
            _frame.worldCommands.push_back(i);
        else
            _frame.screenCommands.push_back(i);
    }
    // Stability keeps commands of equal order as their sources submitted them. It also leaves a
    // tint over the interface last, even if another command uses the highest order too.
    std::stable_sort(_frame.screenCommands.begin(), _frame.screenCommands.end(), [&](uint32_t a, uint32_t b) {
        return list.commands[a].sortOrder < list.commands[b].sortOrder;
    });
    _stats.overlayCommands = static_cast<int>(_frame.worldCommands.size() + _frame.screenCommands.size());
}

void RenderSystem::BuildFrame(Runtime& runtime) {
    // Done at the first build rather than in the constructor, which has no Runtime to search.
    if (!_scanned) {
        ScanWorld(runtime);
        _scanned = true;
    }
    _frame.Clear();
    _stats = FrameStats{};
    _frame.frameNumber = static_cast<uint64_t>(runtime.GetTime().FrameCount());
    _frame.width = runtime.GetScreen().Width();
    _frame.height = runtime.GetScreen().Height();
    _frame.settings = _settings;
    // The last light in the list wins. Only the frame's copy of the settings changes, so the
    // configured direction returns once no light is listed.
    if (!_lights.Items().empty())
        _frame.settings.lightDirection = _lights.Items().back()->GetTransform().Forward();
    _frame.clearColor = _settings.backgroundWithoutCamera;

    // Without a camera only overlays are drawn. RenderFrame::Clear does not reset the matrices, so
    // a backend must look at hasCamera before using them.
    if (Camera* camera = MainCamera()) {
        // A height of 0 would divide by zero, so the aspect falls back to 1.
        float aspect =
            _frame.height > 0 ? static_cast<float>(_frame.width) / static_cast<float>(_frame.height) : 1.0f;
        _frame.hasCamera = true;
        _frame.clearColor = camera->backgroundColor;
        _frame.view = camera->ViewMatrix();
        _frame.projection = camera->ProjectionMatrix(aspect);
        _frame.viewProjection = _frame.projection * _frame.view;
        _frame.cameraPosition = camera->GetTransform().Position();
        glm::vec4 planes[6];
        FrustumPlanes(_frame.viewProjection, planes);
        glm::quat rotation = camera->GetTransform().Rotation();
        // Meshes go first because they include the opaque surfaces; the blended sprites and
        // particles are then drawn over them.
        AddMeshBatches(planes, camera->cullingMask);
        AddSprites(camera->cullingMask, rotation);
        AddParticles(camera->cullingMask, rotation);
    }
    AddOverlays(_frame.width, _frame.height);

    // Counted only now, when all the steps above have added their batches and instances.
    _stats.batches = static_cast<int>(_frame.batches.size());
    _stats.instances = static_cast<int>(_frame.instances.size());
}

void RenderSystem::OnRender(Runtime& runtime) {
    if (_backend->WantsFrameDescriptions()) {
        BuildFrame(runtime);
    } else {
        // A backend that wants no descriptions still gets its Draw call, with an empty frame.
        // Clearing also lets go of meshes and materials held by an earlier frame.
        _frame.Clear();
        _stats = FrameStats{};
        _frame.frameNumber = static_cast<uint64_t>(runtime.GetTime().FrameCount());
    }
    _backend->Draw(_frame, _stats);
}

} // namespace engine
