// The assembly of the program's long-lived objects after start-up: the task runner, the
// crosshair renderer, the font manager and the editor, and the host's view of the editor.
#pragma once

#include <memory>

#include "app/editor_host_adapter.h"
#include "base/file_path.h"
#include "base/thread_task_runner.h"
#include "config/crosshair_config.h"
#include "editor/editor.h"
#include "render/crosshair_renderer.h"
#include "ui/font_manager.h"

namespace pinmark {

// Members are destroyed in reverse order: the editor before what it uses.
struct Program {
  std::unique_ptr<ThreadTaskRunner> tasks;
  std::unique_ptr<CrosshairRenderer> renderer;
  std::unique_ptr<FontManager> fonts;
  std::unique_ptr<Editor> editor;
  std::unique_ptr<EditorHostAdapter> hostEditor;
};

// Creates the objects over `state`, which must outlive them. Without a font manager the
// program ends with the fatal line "Failed to initialize fonts: ...".
Program assembleProgram(const FilePath& assetsDir, AppState& state);

// How long the end of the program waits for background tasks still running.
inline constexpr Clock::Duration kTaskShutdownLimit = std::chrono::seconds(2);

}  // namespace pinmark
