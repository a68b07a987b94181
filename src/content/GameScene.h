#pragma once
// Builds the game's one scene: the main camera, the game controller, the
// interface, the music, the two background particle layers, the boss health bar,
// and the physics layers. The platform's systems (physics, renderer, interface,
// audio) are installed by the application before this runs.

namespace eng {
class Object;
class Scene;
}  // namespace eng

namespace content {

void BuildGameScene(eng::Scene& scene);

// The interface hierarchy under its canvas, with UIScript on its root; returns the root.
eng::Object* BuildInterface(eng::Scene& scene);

}  // namespace content
