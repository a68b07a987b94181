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
// Registering also gives every run a fresh stand-in service and the SDL link opener.

namespace app {

void RegisterInterfaceHarness();

}  // namespace app
