// velkaro: the game, and the headless harness that tests and scripts run.
#include "app/Harness.h"
#include "content/GameScene.h"

#if defined(VELKARO_BROWSER)
// The page's animation frames drive the run; main returns at once.
#include "app/WebMain.h"
int main(int argc, char** argv) {
    return app::RunInBrowser(argc, argv, content::BuildGameScene);
}
#else
int main(int argc, char** argv) {
    return app::RunHarness(argc, argv, content::BuildGameScene);
}
#endif
