// The entry of the frontend module: the table of its frontends' makers.
#include "app/frontend_module/frontend_module.h"

namespace {

constexpr ir::app::FrontendModuleEntry kFrontendModuleEntry{IR_VERSION, &ir::frontend::CreateSdlFrontend,
                                                            &ir::frontend::CreateHeadlessFrontend,
                                                            &ir::frontend::LoadGraphicsLibrariesHere};

}  // namespace

extern "C" __attribute__((visibility("default"))) const ir::app::FrontendModuleEntry* ir_frontend_module_entry() {
  return &kFrontendModuleEntry;
}
