#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>
#include <typeinfo>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "platform/audio/audio.h"
#include "platform/core/asset_folder.h"
#include "platform/core/component_type.h"
#include "platform/audio/silent_audio.h"
#include "platform/device/device.h"
#include "platform/device/headless_device.h"
#include "platform/device/input.h"
#include "platform/device/log.h"
#include "platform/ui/overlay.h"
#include "platform/ui/recording_overlay.h"
#include "platform/physics/physics_world.h"
#include "platform/store/progress_store.h"
#include "platform/render/rendering.h"
#include "platform/render/resources.h"
#include "platform/core/scene_file.h"
#include "platform/core/text_file.h"
#include "platform/sdk/outside_services.h"

namespace eng {

namespace {
// The engine constructed last, not owned here. A second engine takes the place of the first, and
// the destructor clears it only if it still points at itself.
Engine* currentEngine = nullptr;
}

// Catches only what derives from std::exception; anything else thrown leaves the engine call. The
// callers set their state flags around this call, so a callback that throws still counts as having
// run.
template <class F>
void Engine::safely(Component& component, const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        logCallbackError(component, what, e.what());
    }
}


// [SECTION] Set-up and services

Engine::Engine(EngineConfig config)
    : assetDir_(config.assetDir.empty() ? defaultAssetDir() : config.assetDir),
      dataDir_(config.dataDir),
      screenWidth_(config.screenWidth),
      screenHeight_(config.screenHeight) {
    currentEngine = this;
    log_ = std::make_unique<Log>();
    log_->info("assets from " + printablePath(assetDir_));
    if (std::error_code ec; config.assetDir.empty() && !std::filesystem::exists(assetDir_ / "scenes" / "build.json", ec))
        log_->error("the game's assets are missing: neither " + printablePath(installedAssetDir()) + " beside the program nor " +
                    printablePath(assetDir_) + " holds scenes/build.json; --asset-dir DIR names their folder");
    store_ = config.dataDir ? std::make_unique<ProgressStore>(*config.dataDir, *log_)
                            : std::make_unique<ProgressStore>(*log_);
    input_ = std::make_unique<Input>();
    overlay_ = std::make_unique<RecordingOverlay>();
    audio_ = std::make_unique<SilentAudio>();
    rendering_ = std::make_unique<Rendering>();
    resources_ = std::make_unique<Resources>(assetDir_);
    device_ = std::make_unique<HeadlessDevice>(*log_, [this](int code) { requestQuit(code); });
    physics_ = std::make_unique<PhysicsWorld>(*this);
    active_ = std::make_unique<Scene>();
    active_->name = "";
    persistent_ = std::make_unique<Scene>();
    persistent_->name = "DontDestroyOnLoad";
    readBuildOrder();
}

Engine::~Engine() {
    // Components see onDisable and onDestroy before the services go away.
    unloadActiveScene();
    // Persistent objects outlive the unload above, so they get their callbacks here. The
    // finishFrame that follows takes their components out of the lists before the roots are freed.
    for (auto& root : persistent_->roots) destroyNow(*root);
    finishFrame();
    persistent_->roots.clear();
    routines_.clear();
    physics_.reset();
    // A newer engine may have taken the pointer over by now, and it must keep it.
    if (currentEngine == this) currentEngine = nullptr;
}

Engine& Engine::current() {
    if (!currentEngine) throw std::logic_error("no engine is running");
    return *currentEngine;
}

bool Engine::exists() { return currentEngine != nullptr; }

sdk::OutsideServices& Engine::outside() {
    // Built on first use. Until something calls outside(), no settings are read and runFrame has
    // no events to deliver.
    if (!outside_) outside_ = std::make_unique<sdk::OutsideServices>(sdk::readSdkSettings(assetDir_ / "settings.json", *log_), *log_);
    return *outside_;
}

void Engine::setScreenSize(int width, int height) {
    // Keeps both sides at 1 or more, so a size of 0 by -5 becomes 1 by 1.
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

void Engine::setOverlay(std::unique_ptr<Overlay> overlay) { overlay_ = std::move(overlay); }
void Engine::setAudio(std::unique_ptr<AudioSystem> audio) {
    if (audio && audio_) audio->copyMixFrom(*audio_);  // the player's volumes carry over to the window's audio
    audio_ = std::move(audio);
}
void Engine::setDevice(std::unique_ptr<Device> device) { device_ = std::move(device); }

void Engine::requestQuit(int exitCode) {
    quitRequested_ = true;
    // The highest code wins: after requestQuit(2), a later requestQuit(0) still leaves 2, so an
    // ordinary quit cannot hide a failure.
    exitCode_ = std::max(exitCode_, exitCode);
}

// [SECTION] Scenes

void Engine::readBuildOrder() {
    const auto file = assetDir_ / "scenes" / "build.json";
    std::error_code ec;
    // The overload with an error code does not throw; if the check itself fails, the file counts
    // as absent.
    if (!std::filesystem::exists(file, ec)) return;  // no build order: tests load scene files directly
    try {
        std::string text, error;
        // Rethrown so that a read failure, bad JSON and a bad entry all end in the one handler
        // below.
        if (!readTextFile(file, 1024 * 1024, text, error)) throw std::runtime_error(error);
        const auto j = nlohmann::json::parse(text);
        for (const auto& entry : j.at("scenes")) {
            // Checked part by part: "town/a.json" passes, while "../a.json" and "town/../a.json"
            // fail on the ".." part. The root name test is for Windows, where "C:a.json" counts as
            // relative.
            const std::filesystem::path scene = entry.at("file").get<std::string>();
            // A scene of the build order lies below scenes/, as do its includes.
            const bool below = !scene.empty() && scene.is_relative() && !scene.has_root_name() &&
                               std::none_of(scene.begin(), scene.end(), [](const auto& part) { return part == ".."; });
            if (!below) throw std::runtime_error("scene file '" + printablePath(scene) + "' is not a path below scenes/");
            // The file and name lists share one index. If the name is missing, at() throws after
            // the file has been pushed, and the handler evens the lists out by clearing both.
            buildOrder_.push_back(scene.string());
            buildNames_.push_back(entry.at("name").get<std::string>());
        }
    } catch (const std::exception& e) {
        log_->error(printablePath(file) + ": bad build order: " + excerpt(e.what(), 160));
        // All or nothing: one bad entry drops the whole order, so no build index points at a
        // half-read list.
        buildOrder_.clear();
        buildNames_.clear();
    }
}

std::string Engine::sceneName(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCount()) return "";
    return buildNames_[buildIndex];
}

int Engine::sceneIndex(std::string_view name) const {
    // With duplicate names the lowest index wins, so a later scene of the same name can be loaded
    // by index only.
    for (int i = 0; i < sceneCount(); ++i)
        if (buildNames_[i] == name) return i;
    return -1;
}

void Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log_->error("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    // Only noted here; runFrame loads it after finishFrame, so the caller's objects last until the
    // frame is over. The last valid request in a frame wins, and a rejected one leaves an earlier
    // request standing.
    pendingScene_ = buildIndex;
}

void Engine::loadScene(std::string_view name) {
    const int index = sceneIndex(name);
    if (index < 0) {
        log_->error("no scene named \"" + std::string(name) + "\" in the build order");
        return;
    }
    pendingScene_ = index;
}

bool Engine::loadSceneNow(int buildIndex) {
    // Cleared before the load, so a failed load is not tried again each frame. A request made by
    // an awake or onDestroy during the load comes after this line and is kept for the end of the
    // next frame.
    pendingScene_ = -1;
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log_->error("no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    try {
        unloadActiveScene();
        loadSceneFile(assetDir_ / "scenes" / buildOrder_[buildIndex]);
        active_->buildIndex = buildIndex;
        active_->name = buildNames_[buildIndex];
        return true;
    } catch (const SceneError& e) {
        // Only a SceneError is handled here. The old scene is already gone by then, so the engine
        // asks to quit with code 2 instead of going on with an empty one.
        log_->error(std::string("cannot load scene: ") + e.what());
        requestQuit(2);
        return false;
    }
}

void Engine::loadSceneFile(const std::filesystem::path& file) {
    unloadActiveScene();
    rendering_->resetSceneLook();  // each scene brings its own fog and light (a SceneLook), or the defaults
    // A scene's physics starts on a whole step: the first frame steps the
    // same whatever came before, so a recorded run replays in any process.
    time_.fixedAccumulator_ = 0;
    active_ = std::make_unique<Scene>();
    active_->file = file.string();
    ++holdAwake_;
    try {
        readSceneFile(*this, *active_, file);
    } catch (...) {
        --holdAwake_;
        unloadActiveScene();
        active_ = std::make_unique<Scene>();  // a failed load leaves an empty, nameless scene
        throw;
    }
    --holdAwake_;
    // The reader sets objects' own flags directly, after their children may
    // exist: the hierarchy's flags are put right once the whole scene is in.
    for (auto& root : active_->roots) root->refreshActiveBelow(true);
    awakenLoaded(*active_);
}

void Engine::awakenLoaded(Scene& scene) {
    // Awake, then onEnable, one component at a time, in creation order.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        // The flags are tested at each component's turn, since an earlier awake may have changed
        // them. Components on inactive objects are passed over and get their awake from activate()
        // later.
        if (!c->awoken_ && !c->destroyed_ && &c->gameObject().scene() == &scene && c->gameObject().activeInHierarchy())
            awaken(*c);
    }
}

void Engine::unloadActiveScene() {
    ++sceneUnloads_;
    // Runs the callbacks and marks the components but frees nothing. Memory goes with
    // roots.clear() at the end, after finishFrame has taken the dead components out of the
    // engine's lists.
    for (auto& root : active_->roots) destroyNow(*root);
    finishFrame();
    forgetReferencesTo(active_->rootList(), {});  // survivors may point into the old scene
    active_->roots.clear();
}

// Works on whole trees: called on a child, it moves the child's root and everything below it. A
// second call changes nothing.
void Engine::dontDestroyOnLoad(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent()) root = root->parent();
    if (&root->scene() == persistent_.get()) return;
    Scene& from = root->scene();
    auto it = std::find_if(from.roots.begin(), from.roots.end(), [root](const auto& p) { return p.get() == root; });
    if (it == from.roots.end()) return;
    // Only the owning pointer moves. The object keeps its address, so references to it stay good,
    // and the erase below removes the emptied slot.
    persistent_->roots.push_back(std::move(*it));
    from.roots.erase(it);
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Each object stores its own scene, so all descendants must be updated too; createObject,
        // for one, takes a new child's scene from its parent.
        o->scene_ = persistent_.get();
        stack.insert(stack.end(), o->childList_.begin(), o->childList_.end());
    }
}

// The active scene comes first, so every find prefers it to the persistent one when both have a
// match.
std::vector<Scene*> Engine::loadedScenes() { return {active_.get(), persistent_.get()}; }

// [SECTION] Objects: create, find, destroy

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
    Scene& scene = parent ? parent->scene() : *active_;
    auto owned = std::make_unique<SceneObject>(*this, scene, std::move(name));
    SceneObject& ref = *owned;
    if (parent) {
        ref.parent_ = parent;
        ref.parentsActive_ = parent->activeInHierarchy();
        parent->children_.push_back(std::move(owned));
        parent->childList_.push_back(&ref);
    } else {
        scene.roots.push_back(std::move(owned));
    }
    return ref;
}

void Engine::destroy(SceneObject& object) {
    // Also covers a child of an object already destroyed: the walk below has marked it, and it
    // goes with its parent.
    if (object.destroyed_) return;
    pendingObjectDestroys_.push_back(&object);
    // Marked at once so that finds stop seeing it; callbacks run at the end of the frame.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        stack.insert(stack.end(), o->childList_.begin(), o->childList_.end());
    }
}

void Engine::destroy(Component& component) {
    if (component.destroyed_) return;
    // Unlike an object, a component is not marked yet, so findComponent can still return it until
    // finishFrame runs.
    pendingComponentDestroys_.push_back(&component);
}

void Engine::destroyNow(SceneObject& object) {
    object.destroyed_ = true;
    for (SceneObject* child : object.childList_) destroyNow(*child);
    for (auto& c : object.components_) {
        if (c->destroyed_) continue;
        if (c->live_) disableComponent(*c);
        stopRoutines(*c, {}, true);
        cancelInvokesOf(*c);
        if (c->awoken_) safely(*c, "onDestroy", [&] { c->onDestroy(); });
        c->destroyed_ = true;
        anyDestroyed_ = true;
    }
}

namespace {
// For "Yard/Gate/Lamp" it looks for a root named "Yard" and asks it for the child "Gate/Lamp";
// without a slash the root itself is the match. Roots may share a name, so a failed one does not
// end the search. The out pointer is written only on a hit.
bool matchesPathFrom(const std::vector<SceneObject*>& roots, std::string_view path, bool activeOnly, SceneObject*& out) {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* root : roots) {
        if (root->destroyed() || root->name() != first) continue;
        SceneObject* o = slash == std::string_view::npos ? root : root->findChild(path.substr(slash + 1));
        if (o && !o->destroyed() && (!activeOnly || o->activeInHierarchy())) {
            out = o;
            return true;
        }
    }
    return false;
}

SceneObject* firstByName(SceneObject& o, std::string_view name, bool activeOnly) {
    // Testing activeSelf is enough because the walk starts at a root: an inactive object cuts off
    // everything below it.
    if (o.destroyed() || (activeOnly && !o.activeSelf())) return nullptr;
    if (o.name() == name) return &o;
    for (SceneObject* c : o.children())
        if (SceneObject* hit = firstByName(*c, name, activeOnly)) return hit;
    return nullptr;
}
}  // namespace

SceneObject* Engine::find(std::string_view nameOrPath) {
    SceneObject* out = nullptr;
    // A slash makes this a path from a root. Without one, the name may match at any depth.
    // Inactive objects are not found either way.
    if (nameOrPath.find('/') != std::string_view::npos) {
        for (Scene* s : loadedScenes())
            if (matchesPathFrom(s->rootList(), nameOrPath, true, out)) return out;
        return nullptr;
    }
    for (Scene* s : loadedScenes())
        for (auto& root : s->roots)
            if (SceneObject* hit = firstByName(*root, nameOrPath, true)) return hit;
    return nullptr;
}

// Includes inactive objects, unlike find. For a plain name, the roots of both scenes are tried
// before any nested object, so a persistent root "Door" wins over a "Door" deeper in the active
// scene. A path with a slash has no such second search.
SceneObject* Engine::findByPath(std::string_view path) {
    SceneObject* out = nullptr;
    for (Scene* s : loadedScenes())
        if (matchesPathFrom(s->rootList(), path, false, out)) return out;
    if (path.find('/') != std::string_view::npos) return nullptr;
    for (Scene* s : loadedScenes())
        for (auto& root : s->roots)
            if (SceneObject* hit = firstByName(*root, path, false)) return hit;
    return nullptr;
}

SceneObject* Engine::findWithTag(std::string_view tag) {
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) {
    // Depth first, in scene order, active objects only.
    std::vector<SceneObject*> out;
    // A std::function rather than auto, because the lambda calls itself by name.
    std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
        if (o->destroyed() || !o->activeSelf()) return;
        if (o->tag() == tag) out.push_back(o);
        for (SceneObject* c : o->children()) walk(c);
    };
    for (Scene* s : loadedScenes())
        for (auto& root : s->roots) walk(root.get());
    return out;
}

Component* Engine::findComponent(const ComponentType& type, bool includeInactive) {
    for (const auto& [c, as] : indexOf(&type, nullptr, &type).members)
        if (!c->destroyed_ && (includeInactive || c->gameObject().activeInHierarchy())) return c;
    return nullptr;
}

std::vector<Component*> Engine::findComponents(const ComponentType& type, bool includeInactive) {
    std::vector<Component*> out;
    for (const auto& [c, as] : indexOf(&type, nullptr, &type).members)
        if (!c->destroyed_ && (includeInactive || c->gameObject().activeInHierarchy())) out.push_back(c);
    return out;
}

// Indexes by type

void* Engine::TypeIndex::match(Component& c) const {
    if (cast) return cast(&c);
    return type->isInstance(c) ? &c : nullptr;
}

Engine::TypeIndex& Engine::indexOf(const void* key, void* (*cast)(Component*), const ComponentType* type) {
    if (auto it = indexes_.find(key); it != indexes_.end()) return it->second;
    // The first find of a type reads the whole creation order once; from
    // then on addToIndexes keeps it.
    TypeIndex& index = indexes_[key];
    index.cast = cast;
    index.type = type;
    for (Component* c : components_)
        if (void* as = index.match(*c)) index.members.emplace_back(c, as);
    indexOrder_.push_back(&index);
    return index;
}

void Engine::addToIndexes(Component& component) {
    // Which indexes take a class is decided once, by its first component
    // after each index was made.
    DynamicType& kind = dynamicTypes_[std::type_index(typeid(component))];
    for (; kind.checked < indexOrder_.size(); ++kind.checked)
        if (indexOrder_[kind.checked]->match(component)) kind.into.push_back(indexOrder_[kind.checked]);
    for (TypeIndex* index : kind.into) index->members.emplace_back(&component, index->match(component));
}

// Component lifecycle

void Engine::registerComponent(Component& component) {
    components_.push_back(&component);
    noteLiveChange();
    addToIndexes(component);
    if (holdAwake_ == 0 && component.gameObject().activeInHierarchy()) awaken(component);
}

void Engine::awaken(Component& c) {
    // Set before the callback, so that an awake that activates its own object does not get a
    // second awake.
    c.awoken_ = true;
    safely(c, "awake", [&] { c.awake(); });
    // Tested after awake, which may have disabled or destroyed the component, deactivated its
    // object or already led to onEnable.
    if (c.enabled_ && !c.destroyed_ && c.gameObject().activeInHierarchy() && !c.live_) enableComponent(c);
}

void Engine::enableComponent(Component& c) {
    c.live_ = true;
    noteLiveChange();
    safely(c, "onEnable", [&] { c.onEnable(); });
}

void Engine::disableComponent(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    noteLiveChange();
    safely(c, "onDisable", [&] { c.onDisable(); });
}

void Engine::activate(SceneObject& object) {
    if (object.destroyed_) return;
    // Counted by index and measured anew each round, since a callback may add components and so
    // move the vector's storage.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.destroyed_) continue;
        if (!c.awoken_) awaken(c);
        else if (c.enabled_ && !c.live_) enableComponent(c);
    }
    for (std::size_t i = 0; i < object.childList_.size(); ++i) {
        SceneObject* child = object.childList_[i];
        // A child switched off by its own flag stays off, with its whole subtree, when the parent
        // comes back.
        if (child->active_) activate(*child);
    }
}

// Leaves enabled_ alone, so activate can bring back exactly the components that were enabled.
// Delayed calls are not cancelled here, so unlike sequences they still fire while the object is
// inactive.
void Engine::deactivate(SceneObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.destroyed_) continue;
        disableComponent(c);
        // A deactivated object's timed sequences end with it.
        stopRoutines(c, {}, true);
    }
    for (std::size_t i = 0; i < object.childList_.size(); ++i) {
        SceneObject* child = object.childList_[i];
        if (child->active_) deactivate(*child);
    }
}

void Engine::logCallbackError(Component& component, const char* what, const char* error) {
    log_->exception(component.type().name + "." + what + ": " + error, component.gameObject().name());
}

// Timed sequences and delayed calls

void Engine::startRoutine(Component& owner, std::string name, Routine routine) {
    if (!routine.valid()) return;
    // Refused only if the object is inactive; a disabled component on an active object may start a
    // sequence.
    if (!owner.isActiveAndEnabled() && !owner.gameObject().activeInHierarchy()) {
        log_->error("cannot start sequence " + name + " on inactive object " + owner.gameObject().name());
        return;
    }
    // Set before each resume, here and in runRoutines, so that code inside the sequence reads the
    // current frame and time.
    RoutineClock::frame = time_.frameCount();
    RoutineClock::clock = time_.time();
    // Runs at once up to its first wait.
    try {
        routine.resume();
    } catch (const std::exception& e) {
        log_->exception("sequence " + name + ": " + e.what(), owner.gameObject().name());
        return;
    }
    // A sequence that ends without waiting never enters the list, nor does one that throws on this
    // first run.
    if (!routine.done()) routines_.push_back({&owner, std::move(name), std::move(routine)});
}

// With all set, the name is ignored, which is why callers pass an empty one.
void Engine::stopRoutines(Component& owner, std::string_view name, bool all) {
    // Only marked: a sequence may stop itself while it runs; the frame sweeps them.
    for (auto& r : routines_)
        if (r.owner == &owner && (all || r.name == name)) r.stopped = true;
}

void Engine::runRoutines() {
    const std::size_t count = routines_.size();  // sequences started now wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        if (routines_[i].stopped || routines_[i].routine.done()) continue;
        RoutineClock::frame = time_.frameCount();
        RoutineClock::clock = time_.time();
        if (!routines_[i].routine.ready(time_.frameCount(), time_.time())) continue;
        // Move out while it runs: it may start other sequences, which grows the list.
        Routine running = std::move(routines_[i].routine);
        Component* owner = routines_[i].owner;
        // Copied, as a reference into the list would dangle if the sequence starts another one and
        // the vector grows.
        const std::string name = routines_[i].name;
        try {
            running.resume();
        } catch (const std::exception& e) {
            log_->exception("sequence " + name + ": " + e.what(), owner->gameObject().name());
            routines_[i].stopped = true;
        }
        // Goes back by index, not by reference, for the same reason. Only the routine was moved
        // out, so a stop requested during the run is still marked in the entry and takes effect
        // below.
        routines_[i].routine = std::move(running);
    }
    std::erase_if(routines_, [](const RunningRoutine& r) { return r.stopped || r.routine.done(); });
}

void Engine::cancelInvokesOf(Component& c) {
    // Marked, not erased, because the call may come from an operation that runInvocations is
    // running in the middle of its loop.
    for (auto& inv : invocations_)
        if (inv.owner == &c) inv.cancelled = true;
}

void Engine::runInvocations() {
    // Calls added by an operation during this pass wait for the next frame.
    const std::size_t count = invocations_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (invocations_[i].cancelled || invocations_[i].due > time_.time()) continue;
        Component* owner = invocations_[i].owner;
        const std::string op = invocations_[i].operation;
        // A negative repeat means once. Otherwise the next due time counts from the last due time,
        // not from now: due 2.0 and repeat 0.5, run at 2.1, gives 2.5, so lateness does not add
        // up. The step is at least one frame's delta, so a repeat of 0 moves on by a frame's worth
        // of time.
        if (invocations_[i].repeat < 0) invocations_[i].cancelled = true;
        else invocations_[i].due += std::max(invocations_[i].repeat, time_.deltaTime());
        if (owner->destroyed_) continue;
        // An operation name the type does not know is skipped without a log entry.
        if (const OperationInfo* info = owner->type().findOperation(op))
            safely(*owner, op.c_str(), [&] { info->call(*owner, 0); });
    }
    std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled; });
}

// [SECTION] The frame loop

template <class F>
void Engine::forEachLive(F&& call) {
    // Components added during the pass join it; destroyed ones stay in the
    // list until the end of the frame but are skipped. While nothing turns
    // live or not, the live list is exactly what the scan of every component
    // would call; from the first change on, the scan takes over where the
    // list had got to.
    if (liveListAt_ != liveChanges_) {
        liveList_.clear();
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (components_[i]->isActiveAndEnabled()) liveList_.push_back(i);
        liveListAt_ = liveChanges_;
    }
    const std::uint64_t listAt = liveListAt_;
    std::size_t next = 0;  // the scan's place after the last component called
    for (std::size_t k = 0; k < liveList_.size() && liveChanges_ == listAt; ++k) {
        Component* c = components_[liveList_[k]];
        next = liveList_[k] + 1;
        if (c->isActiveAndEnabled()) call(*c);
    }
    if (liveChanges_ == listAt) return;
    for (std::size_t i = next; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->isActiveAndEnabled()) call(*c);
    }
}

template <class F>
void Engine::forEachTicking(F&& call) {
    // Ticks go only to components that have started: one enabled later in
    // the frame waits for the next frame's start pass.
    forEachLive([&call](Component& c) {
        if (c.started_) call(c);
    });
}

void Engine::runFrame(float unscaledDeltaTime) {
    if (scheduler_ && !scheduling_) {
        const std::shared_ptr<FrameScheduler> scheduler = scheduler_;  // it may let go of itself
        scheduling_ = true;
        const bool ran = scheduler->runFrames(*this, unscaledDeltaTime);
        scheduling_ = false;
        if (ran) return;
    }
    stepFrame(unscaledDeltaTime, true);
}

void Engine::drawFrame() {
    if (backend_) backend_->render(*this);
    if (backend_) backend_->beginOverlay(*this);
    overlay_->beginFrame(screenWidth_, screenHeight_);
    forEachTicking([this](Component& c) { safely(c, "onGUI", [&] { c.onGUI(); }); });
    overlay_->endFrame();
    if (backend_) backend_->endOverlay(*this);
    finishFrame();
    if (pendingScene_ >= 0) loadSceneNow(pendingScene_);
    input_->endFrame();
}

void Engine::stepFrame(float unscaledDeltaTime, bool draw) {
    // Real time runs on whatever happens: the outside services and the ads they show follow it.
    time_.unscaledDeltaTime_ = unscaledDeltaTime;
    time_.unscaledTime_ += unscaledDeltaTime;

    // What the outside services said since the last frame reaches the game before any of its code runs.
    if (outside_) outside_->deliverEvents(time_.unscaledTime_);

    // A phone pauses an app under a full-screen ad, and so does the engine:
    // the frame only draws, the ad on top, until the ad has closed.
    applicationPaused_ = outside_ && outside_->fullScreenShown();
    audio_->setApplicationPaused(applicationPaused_);
    if (applicationPaused_) {
        runPausedFrame();
        return;
    }

    // Game time.
    time_.frameCount_++;
    time_.deltaTime_ = unscaledDeltaTime * time_.timeScale_;
    time_.time_ += time_.deltaTime_;

    // First-frame calls for components that have not started. A start may
    // enable other components, anywhere in the list: they start in this pass
    // too, so every ticking component has had its start.
    for (bool startedAny = true; startedAny;) {
        startedAny = false;
        forEachLive([this, &startedAny](Component& c) {
            if (c.started_) return;
            c.started_ = true;
            startedAny = true;
            safely(c, "start", [&] { c.start(); });
        });
    }

    // Fixed steps, as many as the game clock owes, capped.
    time_.fixedAccumulator_ += time_.deltaTime_;
    std::uint64_t steps = 0;
    while (time_.fixedAccumulator_ >= Time::kFixedDeltaTime - 1e-7) {
        if (steps == Time::kMaxFixedStepsPerFrame) {
            time_.fixedAccumulator_ = 0;  // a slow frame drops the physics it cannot catch up on
            break;
        }
        time_.fixedAccumulator_ -= Time::kFixedDeltaTime;
        time_.fixedTime_ += Time::kFixedDeltaTime;
        time_.inFixedStep_ = true;
        forEachTicking([this](Component& c) { safely(c, "fixedUpdate", [&] { c.fixedUpdate(); }); });
        physics_->step(Time::kFixedDeltaTime);
        time_.inFixedStep_ = false;
        ++steps;
    }
    lastFixedSteps_ = steps;

    forEachTicking([this](Component& c) { safely(c, "update", [&] { c.update(); }); });
    runRoutines();
    runInvocations();
    forEachTicking([this](Component& c) { safely(c, "lateUpdate", [&] { c.lateUpdate(); }); });

    if (draw) {
        drawFrame();
        return;
    }
    finishFrame();
    if (pendingScene_ >= 0) loadSceneNow(pendingScene_);
    input_->endFrame();
}

void Engine::runPausedFrame() {
    // No game code runs: no first frames, physics, ticks, sequences, delayed
    // calls or overlay events, and no game time or frame passes, so
    // frame-counted durations stand still too. The world is drawn as it
    // stood, for the ad's backdrop, and the input the ad read is used up.
    time_.deltaTime_ = 0;
    lastFixedSteps_ = 0;
    if (backend_) backend_->render(*this);
    if (backend_) backend_->beginOverlay(*this);
    overlay_->beginFrame(screenWidth_, screenHeight_);
    overlay_->endFrame();
    if (backend_) backend_->endOverlay(*this);
    finishFrame();  // an ad event handler may have destroyed or loaded something
    if (pendingScene_ >= 0) loadSceneNow(pendingScene_);
    input_->endFrame();
}

void Engine::finishFrame() {
    // Destroys first, so that a scene load sees a clean slate. An onDestroy
    // may destroy more, hence the loop.
    while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        auto objects = std::move(pendingObjectDestroys_);
        pendingObjectDestroys_.clear();
        for (SceneObject* o : objects) destroyNow(*o);
        auto comps = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        for (Component* c : comps) {
            if (c->destroyed_) continue;
            disableComponent(*c);
            stopRoutines(*c, {}, true);
            cancelInvokesOf(*c);
            if (c->awoken_) safely(*c, "onDestroy", [&] { c->onDestroy(); });
            c->destroyed_ = true;
            anyDestroyed_ = true;
        }
        forgetReferencesTo(objects, comps);
        sweepDestroyed();
        for (Component* c : comps) {
            if (c->object_->destroyed_) continue;  // freed with its object below
            auto& list = c->object_->components_;
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
        }
        for (SceneObject* o : objects) {
            if (SceneObject* p = o->parent_) {
                if (p->destroyed_) continue;  // freed with its parent
                std::erase(p->childList_, o);
                std::erase_if(p->children_, [o](const auto& c) { return c.get() == o; });
            } else {
                std::erase_if(o->scene_->roots, [o](const auto& r) { return r.get() == o; });
            }
        }
    }
    sweepDestroyed();
}

void Engine::forgetReferencesTo(const std::vector<SceneObject*>& objects, const std::vector<Component*>& comps) {
    // Designer fields of the survivors that point at what goes now become
    // null, as a player would expect of a destroyed object.
    struct Dying : DyingSet {
        std::unordered_set<const void*> items;
        bool contains(const void* p) const override { return items.count(p) > 0; }
    } dying;
    std::vector<SceneObject*> stack(objects.begin(), objects.end());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        dying.items.insert(o);
        // Stored by its address as a Component. With multiple inheritance the same object can have
        // another address through another base, so lookups have to use this form too.
        for (const auto& c : o->components_) dying.items.insert(static_cast<const Component*>(c.get()));
        stack.insert(stack.end(), o->childList_.begin(), o->childList_.end());
    }
    for (Component* c : comps) dying.items.insert(static_cast<const Component*>(c));
    if (dying.items.empty()) return;
    for (Component* c : components_) {
        // Components already destroyed are on their way out themselves, so their fields need no
        // clearing.
        if (c->destroyed_) continue;
        // Not every field has a forget function; those without one are passed over.
        for (const FieldInfo& f : c->type().fields)
            if (f.forget) f.forget(c, dying);
    }
}

void Engine::sweepDestroyed() {
    std::erase_if(routines_, [](const RunningRoutine& r) { return r.stopped || r.owner->destroyed_; });
    std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled || inv.owner->destroyed_; });
    if (!anyDestroyed_) return;  // the scan of every component waits for something to sweep
    anyDestroyed_ = false;
    std::erase_if(components_, [](Component* c) { return c->destroyed_; });
    noteLiveChange();  // places in components_ moved
    for (auto& [key, index] : indexes_)
        std::erase_if(index.members, [](const auto& m) { return m.first->destroyed_; });
}

}  // namespace eng
