// The engine's one context: scenes and objects, the frame loop, time, and
// every platform service (input, overlay, audio, rendering, resources,
// physics, device, the progress store and the log).
//
// [SECTION] Set-up and services
// [SECTION] Scenes
// [SECTION] Objects: create, find, destroy
// [SECTION] The frame loop
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace eng {

class AudioSystem;
class Device;
class Input;
class Log;
class Overlay;
class PhysicsWorld;
class ProgressStore;
class Rendering;
class Resources;
namespace sdk {
class OutsideServices;
}

struct EngineConfig {  // what a program decides before the engine starts
    std::filesystem::path assetDir;        // holds scenes/, materials/ ...; empty: defaultAssetDir() (installed, else the checkout's)
    std::optional<std::filesystem::path> dataDir;  // progress store folder; none: keep progress in memory only
    int screenWidth = 1280;                // pixels, until a window says otherwise
    int screenHeight = 720;  // pixels
};

// What a backend does around the engine's frame: draw the world after the
// late ticks, and bracket the overlay events. The headless run has none.
class FrameBackend {
public:
    virtual ~FrameBackend() = default;  // deleted through the base by whoever owns the window
    virtual void render(Engine& engine) = 0;        // after the late ticks
    virtual void beginOverlay(Engine& engine) = 0;  // before the onGUI calls
    virtual void endOverlay(Engine& engine) = 0;    // after them
};

// Schedules the frames for a replay: at the start of each frame the backend
// asks for, between frames, it may run recorded frames of its own lengths
// (stepFrame), several or none (drawFrame), instead of the backend's.
class FrameScheduler {
public:
    virtual ~FrameScheduler() = default;
    // True when it ran what this backend frame shows; false: the frame runs as measured.
    virtual bool runFrames(Engine& engine, float measured) = 0;
};

class Engine {  // the one engine context: services, scenes, objects and the frame loop
public:
    // [SECTION] Set-up and services
    explicit Engine(EngineConfig config = {});  // the headless services; it becomes current() and reads the build order
    ~Engine();  // destroys the scenes first, so components still see the services in onDestroy
    Engine(const Engine&) = delete;  // components hold references into it: never copied
    Engine& operator=(const Engine&) = delete;  // nor assigned
    static Engine& current();            // the running engine (there is one per program)
    static bool exists();  // whether an engine runs now (current() needs one)

    Time& time() { return time_; }                      // the frame's clocks
    Input& input() { return *input_; }                  // this frame's input, as the backend or a script fed it
    Overlay& overlay() { return *overlay_; }            // where onGUI draws: recorded headless, drawn in a window
    AudioSystem& audio() { return *audio_; }            // silent headless, SDL's mixer in a window
    Rendering& rendering() { return *rendering_; }      // the scene's look and the quality level
    Resources& resources() { return *resources_; }      // materials and fonts by asset path, cached
    PhysicsWorld& physics() { return *physics_; }       // one world for every loaded scene
    Device& device() { return *device_; }               // vibration, addresses, quitting, the app's identity
    ProgressStore& store() { return *store_; }          // the player's progress; in memory without a data folder
    Log& log() { return *log_; }                        // the one log every service writes to
    sdk::OutsideServices& outside();     // ad networks, API level...: made from settings.json in the asset folder on first use
    const std::optional<std::filesystem::path>& dataDir() const { return dataDir_; }  // the progress store's folder; none: in memory
    const std::filesystem::path& assetDir() const { return assetDir_; }  // everything is read from here: scenes, materials, fonts, vehicles, settings.json
    int screenWidth() const { return screenWidth_; }     // pixels
    int screenHeight() const { return screenHeight_; }   // pixels
    void setScreenSize(int width, int height);  // the window's drawable size; at least 1x1

    // The windowed backend puts its own services in place of the headless ones.
    void setOverlay(std::unique_ptr<Overlay> overlay);  // the window's drawing overlay instead of the recorder
    void setAudio(std::unique_ptr<AudioSystem> audio);  // a real mixer instead of the silent one
    void setDevice(std::unique_ptr<Device> device);  // the windowed device services instead of the headless ones
    void setFrameBackend(FrameBackend* backend) { backend_ = backend; }  // not owned; null: headless frames again
    FrameBackend* frameBackend() const { return backend_; }  // the window drawing the frames, or null

    // State that a package above the engine keeps for each engine (the
    // vehicle package's held drive): a T made on first use, gone with the engine.
    template <class T> T& packageState();

    void requestQuit(int exitCode = 0);  // the program ends after this frame
    bool quitRequested() const { return quitRequested_; }  // the program's loop stops after this frame
    int exitCode() const { return exitCode_; }  // the highest code asked for, 0 when none

    // [SECTION] Scenes
    // The build order comes from scenes/build.json in the asset folder.
    int sceneCount() const { return static_cast<int>(buildOrder_.size()); }
    std::string sceneName(int buildIndex) const;           // "" when out of range
    int sceneIndex(std::string_view name) const;           // -1 when unknown
    void loadScene(int buildIndex);                        // at the end of this frame
    void loadScene(std::string_view name);                 // at the end of this frame
    bool loadSceneNow(int buildIndex);                     // at once; false (and logged) on a bad scene file
    bool loadScenePending() const { return pendingScene_ >= 0; }  // a loadScene waits for the end of the frame
    void loadSceneFile(const std::filesystem::path& file); // a scene outside the build order (tests); throws SceneError
    int activeSceneIndex() const { return active_->buildIndex; }  // -1 outside the build order (see Scene::buildIndex)
    const std::string& activeSceneName() const { return active_->name; }  // the build order's name, or the file's
    Scene& activeScene() { return *active_; }  // never null: an empty scene before the first load
    std::uint64_t sceneUnloads() const { return sceneUnloads_; }  // grows each time the active scene goes: objects held across a change are gone
    Scene& persistentScene() { return *persistent_; }      // objects that survive loads
    void dontDestroyOnLoad(SceneObject& object);           // moves the object's root there

    // [SECTION] Objects: create, find, destroy
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);  // active, in the active scene
    void destroy(SceneObject& object);                     // gone at the end of the frame
    void destroy(Component& component);                    // gone at the end of the frame
    SceneObject* find(std::string_view nameOrPath);        // active objects only; "A/B" walks from a root
    SceneObject* findByPath(std::string_view path);        // inactive included; a bare name finds the first
    SceneObject* findWithTag(std::string_view tag);        // first active object with the tag
    std::vector<SceneObject*> findAllWithTag(std::string_view tag);  // active objects with the tag, depth first in scene order
    Component* findComponent(const ComponentType& type, bool includeInactive = false);  // the first of that type (or derived) in creation order
    std::vector<Component*> findComponents(const ComponentType& type, bool includeInactive = false);  // every one of that type (or derived), in creation order
    template <class T> T* findObjectOfType(bool includeInactive = false);  // the first component that is a T, in creation order
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false);  // every component that is a T
    std::vector<Scene*> loadedScenes();                    // the active scene, then the persistent one

    // [SECTION] The frame loop
    void runFrame(float unscaledDeltaTime);                // one whole frame in the documented order (or as the frame scheduler says)
    void stepFrame(float unscaledDeltaTime, bool draw);    // one frame, the scheduler aside; without draw: no rendering, no onGUI
    void drawFrame();                                      // renders and runs onGUI with no time passing (a paused replay)
    void setFrameScheduler(std::shared_ptr<FrameScheduler> scheduler) { scheduler_ = std::move(scheduler); }  // null: the backend's frames
    FrameScheduler* frameScheduler() const { return scheduler_.get(); }
    std::uint64_t lastFrameFixedSteps() const { return lastFixedSteps_; }  // fixed steps the last frame ran (0 on a short frame)
    // The game is paused as the phone pauses an app: a full-screen ad covers
    // it. Such a frame runs no game code and passes no game time or frame.
    bool applicationPaused() const { return applicationPaused_; }
    // Makes one callback on a component as the frame loop does: an exception becomes a log line.
    template <class F> void callSafely(Component& component, const char* what, F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            logCallbackError(component, what, e.what());
        }
    }

private:
    friend class Component;
    friend class SceneObject;

    struct RunningRoutine {  // a timed sequence waiting for its next resume
        Component* owner;  // stopped with it when it goes
        std::string name;  // what stopRoutine names it by; "" for an unnamed one
        Routine routine;   // the sequence itself
        bool stopped = false;  // swept at the end of the frame; a sequence may stop itself
    };
    // The components of one searched-for type (a C++ type, or a component
    // description) in creation order, kept as they come and go, so that a
    // find touches only its own type's components.
    struct TypeIndex {
        void* (*cast)(Component*) = nullptr;  // for a C++ type: the component as that type, or null
        const ComponentType* type = nullptr;  // for a description: the type matched with isInstance
        std::vector<std::pair<Component*, void*>> members;  // each match and its cast pointer; destroyed ones until swept
        void* match(Component& c) const;  // the pointer to keep, or null when c is not of the type
    };
    struct DynamicType {  // which indexes take the components of one concrete class
        std::size_t checked = 0;  // indexes_ entries already tested against this class
        std::vector<TypeIndex*> into;  // those that take it
    };
    struct Invocation {  // a delayed (or repeating) call of a public operation
        Component* owner;       // whose operation is called; its destruction cancels the call
        std::string operation;  // the public operation's name
        double due;  // game time of the next call
        float repeat;  // < 0: once
        bool cancelled = false;  // dropped at the end of the next pass over the calls
    };

    void registerComponent(Component& component);  // a new component joins the creation order; awoken at once unless a scene load holds awake
    TypeIndex& indexOf(const void* key, void* (*cast)(Component*), const ComponentType* type);  // made on first use from the creation order
    void addToIndexes(Component& component);  // a new component joins the indexes of its type
    void activate(SceneObject& object);          // object just became active in the hierarchy
    void deactivate(SceneObject& object);        // object just stopped being active in the hierarchy
    void awaken(Component& component);           // awake, then onEnable when enabled
    void enableComponent(Component& component);  // marks it live and calls onEnable
    void disableComponent(Component& component);  // calls onDisable if it was live
    void startRoutine(Component& owner, std::string name, Routine routine);  // runs it up to its first wait, then keeps it
    void stopRoutines(Component& owner, std::string_view name, bool all);  // marks them stopped: the frame sweeps them
    void runRoutines();  // resumes those whose wait is over; ones started now wait for the next frame
    void runInvocations();  // makes the delayed calls that are due
    void cancelInvokesOf(Component& component);  // its pending delayed calls are dropped
    template <class F> void forEachLive(F&& call);     // each active and enabled component, in creation order
    void noteLiveChange() { ++liveChanges_; }  // a component joined, left, or became live or not: liveList_ is stale
    template <class F> void forEachTicking(F&& call);  // the same, once started
    template <class F> void safely(Component& component, const char* what, F&& call);  // logs what a callback throws
    void logCallbackError(Component& component, const char* what, const char* error);  // one error line naming the object, the component and the callback
    void runPausedFrame();  // the rest of a frame under applicationPaused(): drawn, nothing run
    void finishFrame();  // end of frame: destroys what was marked, then a pending scene load
    void sweepDestroyed();  // drops destroyed components and their sequences and calls
    void forgetReferencesTo(const std::vector<SceneObject*>& objects, const std::vector<Component*>& components);  // survivors' fields pointing at these become null
    void destroyNow(SceneObject& object);  // onDestroy on its components and children, then frees it
    void unloadActiveScene();  // destroys every object of the active scene now
    void readBuildOrder();  // scenes/build.json; a bad file leaves the build order empty, with an error line
    void awakenLoaded(Scene& scene);  // awake and onEnable of a freshly read scene, in creation order

    std::filesystem::path assetDir_;  // see assetDir()
    std::optional<std::filesystem::path> dataDir_;  // see dataDir()
    int screenWidth_, screenHeight_;  // pixels
    Time time_;  // see time()
    std::unique_ptr<Log> log_;  // made first: every other service logs
    std::unique_ptr<ProgressStore> store_;  // in memory when the config names no data folder
    std::unique_ptr<Input> input_;  // see input()
    std::unique_ptr<Overlay> overlay_;  // records the calls headless; the window draws them
    std::unique_ptr<AudioSystem> audio_;  // silent until the window sets its own
    std::unique_ptr<Rendering> rendering_;  // see rendering()
    std::unique_ptr<Resources> resources_;  // see resources()
    std::unique_ptr<Device> device_;  // headless until the window sets its own
    std::unique_ptr<PhysicsWorld> physics_;  // freed first by the destructor, before every other service
    std::unique_ptr<sdk::OutsideServices> outside_;  // made on first use
    FrameBackend* backend_ = nullptr;  // not owned; null in headless runs
    std::shared_ptr<FrameScheduler> scheduler_;  // see setFrameScheduler()
    bool scheduling_ = false;  // inside the scheduler: its frames are stepped, not scheduled again

    std::vector<std::string> buildOrder_;        // scene files, by build index
    std::vector<std::string> buildNames_;  // scene names, by build index
    std::unique_ptr<Scene> active_;  // never null: an empty scene before the first load
    std::unique_ptr<Scene> persistent_;  // objects moved there by dontDestroyOnLoad
    int pendingScene_ = -1;  // build index loaded at the end of this frame; -1: none
    std::uint64_t sceneUnloads_ = 0;  // see sceneUnloads()

    std::vector<Component*> components_;         // every live component, in creation order
    std::unordered_map<const void*, TypeIndex> indexes_;  // by searched-for type (see typeKey), made on first find
    std::vector<TypeIndex*> indexOrder_;  // the same, in the order made (see DynamicType::checked)
    std::unordered_map<std::type_index, DynamicType> dynamicTypes_;  // by concrete class of the components seen
    // The frame's passes go through the live components only: most of the
    // gameplay scene's components sit on the inactive levels.
    std::vector<std::size_t> liveList_;  // places in components_ of the active and enabled ones, as of liveListAt_
    std::uint64_t liveChanges_ = 1;  // see noteLiveChange()
    std::uint64_t liveListAt_ = 0;  // liveChanges_ when liveList_ was made
    bool anyDestroyed_ = false;  // a component was marked destroyed since the last sweep
    std::vector<RunningRoutine> routines_;  // in start order
    std::vector<Invocation> invocations_;  // in request order
    std::vector<SceneObject*> pendingObjectDestroys_;  // destroyed at the end of the frame
    std::vector<Component*> pendingComponentDestroys_;  // the same for single components
    int holdAwake_ = 0;                          // > 0 while a scene file loads: awake waits for the whole scene
    std::uint64_t lastFixedSteps_ = 0;  // see lastFrameFixedSteps()
    bool applicationPaused_ = false;  // see applicationPaused()
    bool quitRequested_ = false;  // see requestQuit()
    std::unordered_map<const void*, std::shared_ptr<void>> packageStates_;  // see packageState(), by detail::typeKey
    int exitCode_ = 0;  // the highest code asked for
};

namespace detail {
template <class T> inline constexpr char typeKey = 0;  // its address names T in Engine's indexes
template <class T> void* castTo(Component* c) { return dynamic_cast<T*>(c); }  // null unless c is a T
}  // namespace detail

template <class T>
T& Engine::packageState() {
    std::shared_ptr<void>& state = packageStates_[&detail::typeKey<T>];
    if (!state) state = std::make_shared<T>();
    return *static_cast<T*>(state.get());
}

template <class T>
T* Engine::findObjectOfType(bool includeInactive) {
    for (const auto& [c, as] : indexOf(&detail::typeKey<T>, &detail::castTo<T>, nullptr).members)
        if (!c->destroyed_ && (includeInactive || c->gameObject().activeInHierarchy())) return static_cast<T*>(as);
    return nullptr;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (const auto& [c, as] : indexOf(&detail::typeKey<T>, &detail::castTo<T>, nullptr).members)
        if (!c->destroyed_ && (includeInactive || c->gameObject().activeInHierarchy())) out.push_back(static_cast<T*>(as));
    return out;
}

}  // namespace eng
