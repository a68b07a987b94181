#include "content/Content.h"

namespace content {

const Content& Get() {
    // Built in place, never moved: templates refer to one another by address.
    static Content* content = [] {
        auto* c = new Content();
        BuildAudio(*c);
        BuildEffects(*c);
        BuildProjectiles(*c);
        BuildEnemies(*c);
        BuildBoss(*c);
        BuildPlayer(*c);
        return c;
    }();
    return *content;
}

}  // namespace content
