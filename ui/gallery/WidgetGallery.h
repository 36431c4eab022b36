// The widget gallery (`ringroad --flow ui-gallery`): every widget kind of the UI framework on one screen, in the
// game's style, with buttons that open every dialog and information screen, and an item light between two
// overlapping panels. It is the UI framework's showcase and its screenshot and benchmark scene.
//
// Environment, read when the gallery starts: RINGROAD_LANG=zh shows the Chinese texts; RINGROAD_GALLERY_OPEN=<key>
// opens one of the dialogs at once (keys: GalleryDialogKeys()).
#pragma once

#include <string>
#include <vector>

namespace ui::gallery {

inline constexpr const char* FLOW_NAME = "ui-gallery";
inline constexpr const char* FLOW_DESCRIPTION = "every widget and dialog of the UI framework on one screen";
inline constexpr const char* SCENE_NAME = "UiGallery";

// Registers the UI framework and the gallery scene, and loads it (the flow's start).
void StartGallery();
// Builds the gallery in the running scene (the scene's builder; tests and the benchmark call it directly).
void BuildGallery();
// Opens a dialog by key; false for an unknown key.
bool OpenDialog(const std::string& key);
const std::vector<std::string>& GalleryDialogKeys();

}  // namespace ui::gallery
