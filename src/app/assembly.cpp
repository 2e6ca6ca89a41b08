// Creating the renderer, fonts, task runner and editor in order.
#include "app/assembly.h"

#include "base/file_path.h"
#include "base/log.h"

namespace pinmark {

// Builds the long-lived objects in dependency order; the returned Program owns them through
// unique_ptr, so moving it leaves their addresses unchanged.
Program assembleProgram(const FilePath& assetsDir, AppState& state) {
  Program p;
  p.tasks = std::make_unique<ThreadTaskRunner>();
  p.renderer = std::make_unique<CrosshairRenderer>(pathToUtf8(assetsDir));
  const FilePath font = joinPath(assetsDir, {"Raleway.ttf"});
  p.fonts = FontManager::makeFontManager(pathToUtf8(font));
  // The editor's construction dereferences p.fonts, so a null manager must not get past here.
  if (!p.fonts) logFatal("Failed to initialize fonts: no font manager");
  p.editor =
      makeEditor(EditorDeps{*p.renderer, *p.fonts, *p.tasks, p.tasks->clock(), nullptr}, state);
  p.hostEditor = std::make_unique<EditorHostAdapter>(*p.editor);
  return p;
}

}  // namespace pinmark
