#include <cstdio>
#include <string>
#include <variant>

#include "app/cli.h"
#include "app/game.h"
#include "app/runner.h"
#include "app/scenario.h"
#include "content/animal_catalogue.h"

#ifdef STOMPTOWN_HAVE_RENDER
#include "app/windowed.h"
#endif

int main(int argc, char** argv) {
  auto parsed = app::parseCommandLine(argc - 1, argv + 1);
  if (auto* error = std::get_if<app::CliError>(&parsed)) {
    std::fprintf(stderr, "stomptown: %s\n", error->message.c_str());
    return 2;
  }
  const app::Options& options = std::get<app::Options>(parsed);
  if (options.help) {
    std::fputs(app::usageText().c_str(), stdout);
    std::fputs(("\n" + app::scenarioUsage()).c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("stomptown %s\n", STOMPTOWN_VERSION);
    return 0;
  }

  // The kinds and cities come from the catalogue: a faulty one is said in one line, and the game
  // does not start on half of it.
  if (std::string bad = content::animalCatalogueError(); !bad.empty()) {
    std::fprintf(stderr, "stomptown: %s\n", bad.c_str());
    return 2;
  }

  std::string notice;
  auto world = app::makeWorld(options, notice);
  if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());
  if (!world) return 2;  // the save is another game's while that one runs
  if (!app::loadFirstScene(*world, options)) {
    std::fprintf(stderr, "stomptown: --scene: no scene '%s'\n", options.scene.c_str());
    return 2;
  }
  int code = 0;
  if (options.headless) {
    code = app::runHeadless(*world, options);
  } else {
#ifdef STOMPTOWN_HAVE_RENDER
    code = app::runWindowed(*world, options);
#else
    std::fprintf(stderr, "stomptown: this build has no window front end; playing headless\n");
    code = app::runHeadless(*world, options);
#endif
  }
  if (options.verbose) std::fprintf(stderr, "stomptown: %s\n", world->frameCosts().summary().c_str());
  return code;
}
