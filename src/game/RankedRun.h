#pragma once
// A Hardcore run or a daily run that the player starts from the menu, when it is recorded
// as a replay of its own (to be sent to the score service). Such a replay begins on a frame
// boundary: the session claims the start and makes it itself before the next frame
// (UIScript::StartRankedRun), where a fresh replay of the run makes it too.
//
// No claimant (online scores off, a replay, a test): the menu starts the run at once, as
// it always has.

#include <functional>

class RankedRun {
public:
    RankedRun() = delete;

    // `daily`: the day's run, else a Hardcore game. True: the claimant starts it.
    using Claim = std::function<bool(bool daily)>;
    static void SetClaim(Claim claim) { Hook() = std::move(claim); }
    static bool TryClaim(bool daily) { return Hook() && Hook()(daily); }

private:
    static Claim& Hook() {
        static Claim claim;
        return claim;
    }
};
