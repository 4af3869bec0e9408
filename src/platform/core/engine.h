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

struct EngineConfig {
    std::filesystem::path assetDir;        // holds scenes/, materials/ ...; empty: the built-in asset folder
    std::optional<std::filesystem::path> dataDir;  // progress store folder; none: keep progress in memory only
    int screenWidth = 1280;                // pixels, until a window says otherwise
    int screenHeight = 720;
};

// What a backend does around the engine's frame: draw the world after the
// late ticks, and bracket the overlay events. The headless run has none.
class FrameBackend {
public:
    virtual ~FrameBackend() = default;
    virtual void render(Engine& engine) = 0;        // after the late ticks
    virtual void beginOverlay(Engine& engine) = 0;  // before the onGUI calls
    virtual void endOverlay(Engine& engine) = 0;    // after them
};

class Engine {
public:
    // [SECTION] Set-up and services
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    static Engine& current();            // the running engine (there is one per program)
    static bool exists();

    Time& time() { return time_; }
    Input& input() { return *input_; }
    Overlay& overlay() { return *overlay_; }
    AudioSystem& audio() { return *audio_; }
    Rendering& rendering() { return *rendering_; }
    Resources& resources() { return *resources_; }
    PhysicsWorld& physics() { return *physics_; }
    Device& device() { return *device_; }
    ProgressStore& store() { return *store_; }
    Log& log() { return *log_; }
    sdk::OutsideServices& outside();     // ad networks, API level...: made from settings.json in the asset folder on first use
    const std::filesystem::path& assetDir() const { return assetDir_; }
    int screenWidth() const { return screenWidth_; }     // pixels
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height);

    // The windowed backend puts its own services in place of the headless ones.
    void setOverlay(std::unique_ptr<Overlay> overlay);
    void setAudio(std::unique_ptr<AudioSystem> audio);
    void setDevice(std::unique_ptr<Device> device);
    void setFrameBackend(FrameBackend* backend) { backend_ = backend; }
    FrameBackend* frameBackend() const { return backend_; }  // the window drawing the frames, or null

    void requestQuit(int exitCode = 0);  // the program ends after this frame
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    // [SECTION] Scenes
    // The build order comes from scenes/build.json in the asset folder.
    int sceneCount() const { return static_cast<int>(buildOrder_.size()); }
    std::string sceneName(int buildIndex) const;           // "" when out of range
    int sceneIndex(std::string_view name) const;           // -1 when unknown
    void loadScene(int buildIndex);                        // at the end of this frame
    void loadScene(std::string_view name);                 // at the end of this frame
    bool loadSceneNow(int buildIndex);                     // at once; false (and logged) on a bad scene file
    bool loadScenePending() const { return pendingScene_ >= 0; }
    void loadSceneFile(const std::filesystem::path& file); // a scene outside the build order (tests); throws SceneError
    int activeSceneIndex() const { return active_->buildIndex; }
    const std::string& activeSceneName() const { return active_->name; }
    Scene& activeScene() { return *active_; }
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
    std::vector<SceneObject*> findAllWithTag(std::string_view tag);
    Component* findComponent(const ComponentType& type, bool includeInactive = false);
    std::vector<Component*> findComponents(const ComponentType& type, bool includeInactive = false);
    template <class T> T* findObjectOfType(bool includeInactive = false);
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false);
    std::vector<Scene*> loadedScenes();                    // the active scene, then the persistent one

    // [SECTION] The frame loop
    void runFrame(float unscaledDeltaTime);                // one whole frame in the documented order
    std::uint64_t lastFrameFixedSteps() const { return lastFixedSteps_; }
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

    struct RunningRoutine {
        Component* owner;
        std::string name;
        Routine routine;
        bool stopped = false;
    };
    struct Invocation {
        Component* owner;
        std::string operation;
        double due;
        float repeat;  // < 0: once
        bool cancelled = false;
    };

    void registerComponent(Component& component);
    void activate(SceneObject& object);          // object just became active in the hierarchy
    void deactivate(SceneObject& object);        // object just stopped being active in the hierarchy
    void awaken(Component& component);           // awake, then onEnable when enabled
    void enableComponent(Component& component);
    void disableComponent(Component& component);
    void startRoutine(Component& owner, std::string name, Routine routine);
    void stopRoutines(Component& owner, std::string_view name, bool all);
    void runRoutines();
    void runInvocations();
    void cancelInvokesOf(Component& component);
    template <class F> void forEachLive(F&& call);     // each active and enabled component, in creation order
    template <class F> void forEachTicking(F&& call);  // the same, once started
    template <class F> void safely(Component& component, const char* what, F&& call);  // logs what a callback throws
    void logCallbackError(Component& component, const char* what, const char* error);
    void finishFrame();
    void sweepDestroyed();
    void forgetReferencesTo(const std::vector<SceneObject*>& objects, const std::vector<Component*>& components);
    void destroyNow(SceneObject& object);
    void unloadActiveScene();
    void readBuildOrder();
    void awakenLoaded(Scene& scene);

    std::filesystem::path assetDir_;
    int screenWidth_, screenHeight_;
    Time time_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<ProgressStore> store_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Overlay> overlay_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Rendering> rendering_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<sdk::OutsideServices> outside_;  // made on first use
    FrameBackend* backend_ = nullptr;

    std::vector<std::string> buildOrder_;        // scene files, by build index
    std::vector<std::string> buildNames_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    int pendingScene_ = -1;
    std::uint64_t sceneUnloads_ = 0;

    std::vector<Component*> components_;         // every live component, in creation order
    std::vector<RunningRoutine> routines_;
    std::vector<Invocation> invocations_;
    std::vector<SceneObject*> pendingObjectDestroys_;
    std::vector<Component*> pendingComponentDestroys_;
    int holdAwake_ = 0;                          // > 0 while a scene file loads: awake waits for the whole scene
    std::uint64_t lastFixedSteps_ = 0;
    bool quitRequested_ = false;
    int exitCode_ = 0;
};

template <class T>
T* Engine::findObjectOfType(bool includeInactive) {
    for (Component* c : components_)
        if (!c->destroyed_ && (includeInactive || c->gameObject().activeInHierarchy()))
            if (T* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Component* c : components_)
        if (!c->destroyed_ && (includeInactive || c->gameObject().activeInHierarchy()))
            if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

}  // namespace eng
