// A short burst of small bright pieces flying out from a point and falling
// away: the pop of a ring driven through, the sparks of a hit. Each piece
// is an object of its own that moves, shrinks and is gone after its life.
// The directions follow from the piece's number, so a burst looks the same
// on every run and draws nothing from a random source.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class Engine;
}

struct BurstLook {
    std::string material;   // resource path of the pieces' material
    int count = 10;
    float speed = 5;        // m/s out from the point
    float size = 0.12f;     // m, each piece a small cube
    float seconds = 0.5f;   // life of a piece
    float upward = 0.5f;    // share of the speed that goes up
};

// Sends a burst from the point; the pieces live in the active scene.
void spawnBurst(eng::Engine& engine, eng::Vec3 at, const BurstLook& look, eng::Vec3 away = {0, 0, 0});

class BurstPiece : public eng::Component {  // one flying piece; made by spawnBurst
public:
    eng::Vec3 velocity{0, 0, 0};
    float life = 0.5f;     // seconds left
    float lifetime = 0.5f; // seconds it began with

    void update() override;  // flies, shrinks, goes
};
