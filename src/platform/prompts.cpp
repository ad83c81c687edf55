/*
 * Turns a message box's spec into the platform's style number and keeps the prompts every window
 * reaches: a test's override, when set, wins over the real prompts the windowed program installs.
 */
#include "platform/prompts.h"

namespace tallowby {

int platformStyle(const MessageBoxSpec& spec) {
    // Sums the button set, icon and default: YesNo (4) with Question (32) and the first default
    // gives 36.
    int value = 0;
    switch (spec.buttons) {
    case Buttons::Ok:
        value = 0;
        break;
    case Buttons::OkCancel:
        value = 1;
        break;
    case Buttons::YesNo:
        value = 4;
        break;
    case Buttons::YesNoCancel:
        value = 3;
        break;
    }
    switch (spec.icon) {
    case Icon::None:
        break;
    case Icon::Critical:
        value += 16;
        break;
    case Icon::Question:
        value += 32;
        break;
    case Icon::Exclamation:
        value += 48;
        break;
    }
    if (spec.defaultButton == DefaultButton::Second)
        value += 256;
    return value;
}

namespace {
Prompts* g_override = nullptr;
Prompts* g_real = nullptr;
} // namespace

void setRealPrompts(Prompts* p) {
    g_real = p;
}

Prompts& prompts() {
    if (g_override)
        return *g_override;
    // Without an override, the real prompts must already be installed.
    Q_ASSERT(g_real);
    return *g_real;
}

void setPrompts(Prompts* p) {
    g_override = p;
}

QString Prompts::chooseFile(const FileChoiceSpec&) {
    return {};
}

} // namespace tallowby
