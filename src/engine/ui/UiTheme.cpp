/*
 * Builds the one default theme and hands out a constant reference to it. A lambda fills a local
 * UiTheme style by style, then colour by colour, and the finished value is kept for the life of
 * the program. Text sizes are not set here, so they keep the initialisers in the header.
 */
#include "engine/ui/UiTheme.h"

namespace eng {

const UiTheme& UiTheme::Default() {
    // A function-local static is built on the first call, and the language makes that safe when
    // several threads call at once. Callers share this object, so a variant theme has to start
    // from a copy.
    static const UiTheme theme = [] {
        UiTheme t;
        // Designated initialisers must follow the declaration order in UiSurfaceStyle. A field
        // left out takes its default from the struct.
        t.panel = {.top = {0.11f, 0.14f, 0.30f, 0.96f},
                   .bottom = {0.05f, 0.06f, 0.16f, 0.97f},
                   .border = {0.50f, 0.66f, 1.0f, 0.38f},
                   .borderWidth = 3,
                   .cornerRadius = 52,
                   .highlight = {1, 1, 1, 0.05f},
                   .shadow = {0, 0, 0, 0.6f},
                   .shadowOffset = {0, -18},
                   .shadowBlur = 60};
        t.primaryButton = {.top = {0.30f, 0.84f, 1.0f, 1},
                           .bottom = {0.17f, 0.42f, 0.96f, 1},
                           .border = {0.75f, 0.95f, 1.0f, 0.55f},
                           .borderWidth = 2.5f,
                           .cornerRadius = 40,
                           .highlight = {1, 1, 1, 0.22f},
                           .shadow = {0.0f, 0.02f, 0.1f, 0.6f},
                           .shadowOffset = {0, -9},
                           .shadowBlur = 22};
        // Shares border width, corner radius, shadow offset and blur with the other two buttons;
        // change them together to keep the three the same shape.
        t.secondaryButton = {.top = {0.24f, 0.29f, 0.52f, 1},
                             .bottom = {0.14f, 0.17f, 0.35f, 1},
                             .border = {0.55f, 0.65f, 1.0f, 0.45f},
                             .borderWidth = 2.5f,
                             .cornerRadius = 40,
                             .highlight = {1, 1, 1, 0.12f},
                             .shadow = {0.0f, 0.02f, 0.1f, 0.55f},
                             .shadowOffset = {0, -9},
                             .shadowBlur = 22};
        t.accentButton = {.top = {1.0f, 0.58f, 0.32f, 1},
                          .bottom = {0.90f, 0.24f, 0.45f, 1},
                          .border = {1.0f, 0.85f, 0.7f, 0.55f},
                          .borderWidth = 2.5f,
                          .cornerRadius = 40,
                          .highlight = {1, 1, 1, 0.22f},
                          .shadow = {0.1f, 0.0f, 0.05f, 0.6f},
                          .shadowOffset = {0, -9},
                          .shadowBlur = 22};
        // No highlight or shadow is given, so both stay Color::Clear(); the default offset of -10
        // and blur of 24 remain in the struct.
        t.row = {.top = {1, 1, 1, 0.06f},
                 .bottom = {1, 1, 1, 0.03f},
                 .border = {1, 1, 1, 0.08f},
                 .borderWidth = 2,
                 .cornerRadius = 28};
        t.titleColor = {1.0f, 0.86f, 0.45f, 1};
        t.textColor = {0.92f, 0.95f, 1.0f, 1};
        t.mutedTextColor = {0.66f, 0.72f, 0.88f, 1};
        t.captionColor = {1, 1, 1, 1};
        t.textShadow = {0, 0, 0.05f, 0.45f};
        t.trackColor = {0.03f, 0.04f, 0.11f, 0.9f};
        t.fillColor = {0.22f, 0.80f, 1.0f, 1};
        t.fillColorEnd = {0.62f, 0.46f, 1.0f, 1};
        t.knobColor = {0.98f, 0.99f, 1.0f, 1};
        // Set separately from fillColor, though nearly the same blue, so retinting one leaves the
        // other as it was.
        t.accentColor = {0.25f, 0.80f, 1.0f, 1};
        return t;
    }();
    return theme;
}

}  // namespace eng
