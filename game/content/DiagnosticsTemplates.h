#pragma once
// Templates of the diagnostics kit: the toast that pops up logged errors.

namespace engine {
class Resources;
}

namespace game {

/// Sort order of toasts: above every screen and the stack's own fade.
inline constexpr int TOAST_SORTING_ORDER = 31000;

/// Registers ToastMessage::TEMPLATE_PATH ("ToastMessageCanvas"): a canvas with a dark strip
/// near the top holding the message and an OK button.
void RegisterDiagnosticsTemplates(engine::Resources& resources);

} // namespace game
