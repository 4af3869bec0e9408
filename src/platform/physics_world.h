// The physics world. (Placeholder; filled in with the physics work.)
#pragma once

namespace eng {

class Engine;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine) : engine_(engine) {}
    void step(float /*dt*/) {}

private:
    [[maybe_unused]] Engine& engine_;
};

}  // namespace eng
