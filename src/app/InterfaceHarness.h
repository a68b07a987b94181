#pragma once
// The interface's and the advertising service's harness extensions, registered from
// RegisterExtensions:
//
//   --ads on|nofill|off     the advertising service of the run: the desktop stand-in (the
//                           default), a service that never fills (it reports the video
//                           button disabled), or none at all.
//   --skip-ad-video         sets TEST_SKIP_AD_VIDEO on the game controller: the death panel's
//                           video button continues the level at once.
//   script verb:  ad <callback>               the advertising service reports VideoAdsLoadSuccess,
//                                             VideoAdsCallBack or DisableADButton (delivered to
//                                             the receiver object in the next frame)
//
// InstallInterfaceServices gives the current game a fresh stand-in service and the SDL
// link opener (RegisterExtensions calls it for every run).

namespace app {

void RegisterInterfaceHarness();
void InstallInterfaceServices();

}  // namespace app
