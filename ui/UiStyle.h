// The look of every screen of the game in one place: the palette, the font sizes, the sprite names of the UI
// atlas (assets/UiAtlas) and the standard sizes of panels and buttons. Screens take their colours and sizes from
// here, never literals of their own, so the menus, dialogs, HUD overlays and rankings read as one game.
//
// Palette: dark blue-grey panels over the 3D scene, a warm orange accent for the primary action, steel blue for
// secondary actions, muted grey-blue for cancel, white text with a pale blue-grey for secondary lines, gold for
// coins and ranks, blue for N2O.
#pragma once

#include "engine/core/Color.h"

namespace ui::style {

constexpr engine::Color Rgb(int r, int g, int b, int a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

// ---- colours ----------------------------------------------------------------------------------------------
inline constexpr engine::Color TEXT = Rgb(255, 255, 255);
inline constexpr engine::Color TEXT_SECONDARY = Rgb(184, 198, 218);
inline constexpr engine::Color TEXT_DARK = Rgb(24, 30, 40);
inline constexpr engine::Color ACCENT = Rgb(242, 140, 40);
inline constexpr engine::Color STEEL = Rgb(62, 104, 150);
inline constexpr engine::Color GOLD = Rgb(247, 198, 48);
inline constexpr engine::Color N2O = Rgb(70, 170, 255);
inline constexpr engine::Color SUCCESS = Rgb(70, 200, 120);
inline constexpr engine::Color DANGER = Rgb(255, 98, 98);
// The dim laid over the screen under a modal dialog.
inline constexpr engine::Color DIM = Rgb(6, 9, 14, 150);
// The switch's "on" label and its greyed "off" label.
inline constexpr engine::Color SWITCH_ON = Rgb(179, 55, 0);
inline constexpr engine::Color LABEL_GREY{0.6f, 0.6f, 0.6f, 1.f};
// Behind the gallery and the information screens when no 3D scene shows.
inline constexpr engine::Color BACKDROP_TOP = Rgb(36, 52, 76);
inline constexpr engine::Color BACKDROP_BOTTOM = Rgb(12, 17, 26);

// ---- font sizes (pixel height at 1080 lines) ----------------------------------------------------------------
inline constexpr int FONT_HEADLINE = 56;
inline constexpr int FONT_TITLE = 44;
inline constexpr int FONT_BUTTON = 38;
inline constexpr int FONT_BODY = 34;
inline constexpr int FONT_SMALL = 28;
inline constexpr int FONT_CAPTION = 24;

// ---- sprites of the UI atlas ---------------------------------------------------------------------------------
inline constexpr const char* SPRITE_WHITE = "ui_white";
inline constexpr const char* SPRITE_PANEL = "ui_panel";
inline constexpr const char* SPRITE_PANEL_INNER = "ui_panel_inner";
inline constexpr const char* SPRITE_PANEL_HEADER = "ui_panel_header";
inline constexpr const char* SPRITE_TOAST = "ui_toast";
inline constexpr const char* SPRITE_INPUT = "ui_input";
inline constexpr const char* SPRITE_INPUT_FOCUS = "ui_input_focus";
inline constexpr const char* SPRITE_BUTTON_PRIMARY = "ui_btn_primary";
inline constexpr const char* SPRITE_BUTTON_SECONDARY = "ui_btn_secondary";
inline constexpr const char* SPRITE_BUTTON_MUTED = "ui_btn_muted";
inline constexpr const char* SPRITE_BUTTON_CLOSE = "ui_btn_close";
inline constexpr const char* SPRITE_BUTTON_BACK = "ui_btn_back";
inline constexpr const char* SPRITE_SWITCH_TRACK = "ui_switch_track";
inline constexpr const char* SPRITE_SWITCH_KNOB = "ui_switch_knob";
inline constexpr const char* SPRITE_DOT = "ui_dot";
inline constexpr const char* SPRITE_DOT_SELECTED = "ui_dot_selected";
inline constexpr const char* SPRITE_PROGRESS_BG = "ui_progress_bg";
inline constexpr const char* SPRITE_PROGRESS_FG = "ui_progress_fg";
inline constexpr const char* SPRITE_SEGMENT_BG = "ui_segment_bg";
inline constexpr const char* SPRITE_SEGMENT_FG = "ui_segment_fg";
inline constexpr const char* SPRITE_ICON_COIN = "ui_icon_coin";
inline constexpr const char* SPRITE_ICON_N2O = "ui_icon_n2o";
inline constexpr const char* SPRITE_ICON_SKILL = "ui_icon_skill";
inline constexpr const char* SPRITE_ICON_CHECK = "ui_icon_check";
inline constexpr const char* SPRITE_ICON_INFO = "ui_icon_info";
inline constexpr const char* SPRITE_ICON_HOME = "ui_icon_home";
inline constexpr const char* SPRITE_ICON_HELP = "ui_icon_help";
inline constexpr const char* SPRITE_ICON_COPY = "ui_icon_copy";
inline constexpr const char* SPRITE_STAR = "ui_star";
inline constexpr const char* SPRITE_STAR_EMPTY = "ui_star_empty";
inline constexpr const char* SPRITE_SPINNER = "ui_spinner";
inline constexpr const char* SPRITE_GLOW = "ui_glow";
inline constexpr const char* SPRITE_SPARK = "ui_spark";
inline constexpr const char* SPRITE_RANK_FRAME = "ui_rank_frame";

// Corner sizes (atlas pixels, drawn at as many design units) of the sliced sprites.
inline constexpr float BORDER_PANEL = 20.f;
inline constexpr float BORDER_BUTTON = 24.f;
inline constexpr float BORDER_BAR = 13.f;

// ---- sizes (design units) ------------------------------------------------------------------------------------
inline constexpr float BUTTON_WIDTH = 300.f;
inline constexpr float BUTTON_HEIGHT = 96.f;
inline constexpr float DIALOG_WIDTH = 960.f;
inline constexpr float DIALOG_HEIGHT = 560.f;
inline constexpr float DIALOG_PADDING = 48.f;

// ---- panel depths ------------------------------------------------------------------------------------------
// Screens sit at 0-9, the title bar at 10, dialogs from 20 (a dialog opened over a dialog goes 5 higher), toasts
// and the loading dialog above every dialog.
inline constexpr int DEPTH_TITLE_BAR = 10;
inline constexpr int DEPTH_DIALOG = 20;
inline constexpr int DEPTH_TOAST = 60;
inline constexpr int DEPTH_LOADING = 70;

}  // namespace ui::style
