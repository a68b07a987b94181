#pragma once
// Builds the game's one scene: the main camera, the game controller, the
// interface, the music, the two background particle layers, the boss health bar,
// and the physics layers. The platform's systems (physics, renderer, interface,
// audio) are installed by the application before this runs.

namespace eng {
class Scene;
}

namespace content {

void BuildGameScene(eng::Scene& scene);

}  // namespace content
