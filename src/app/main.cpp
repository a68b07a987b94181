// velkaro: the game, and the headless harness that tests and scripts run.
#include "app/Harness.h"
#include "content/GameScene.h"

int main(int argc, char** argv) { return app::RunHarness(argc, argv, content::BuildGameScene); }
