// Draws every procedural model on its own little stage and writes contact sheets (PNG), for
// reviewing the meshes by eye:
//   stomptown_gallery OUTPUT_DIR
// Runs with any SDL video driver that has GL; SDL_VIDEODRIVER=offscreen needs no display.
#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/meshes.h"
#include "content/ui.h"
#include "platform/graphics/animal_pose.h"
#include "platform/graphics/camera.h"
#include "platform/canvas/canvas_system.h"
#include "platform/graphics/light.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/canvas/sprite.h"
#include "platform/store/store.h"
#include "platform/core/world.h"
#include "render/canvas_draw.h"
#include "render/gl.h"
#include "render/renderer.h"

namespace {

// One tile is one whole window. Both drawing functions render at this size, read the window's back
// buffer and copy it into a cell of the sheet, so the window, the viewport and the cell arithmetic
// all depend on these two values.
constexpr int kTileW = 400, kTileH = 300;

// One contact sheet, which becomes the file `name`.png. Tiles fill it row by row in the order of
// `models`.
struct Sheet {
  std::string name;
  int columns;
  // Builders, run when their tile is drawn. Each hangs its model on the object it is given, since
  // only meshes at or below that object are measured to place the camera.
  std::vector<std::function<void(engine::World&, engine::GameObject& stage)>> models;
  float distance;  // camera distance from the model
  float height;    // look-at height
};

// Draws model `index` of the sheet in a world of its own and copies the result into `pixels`, the
// whole sheet's RGB buffer, `sheetW` pixels wide. The buffer must already have room for the tile's
// row.
void drawTile(render::Renderer& renderer, SDL_Window* window, const Sheet& sheet, size_t index,
              std::vector<unsigned char>& pixels, int sheetW) {
  engine::World world(std::make_unique<engine::MemoryStore>(), engine::SceneCatalogue{}, 1);
  engine::GameObject& stage = world.createObject("Stage");
  for (int x = -1; x <= 1; ++x)
    for (int z = -1; z <= 1; ++z) {
      engine::GameObject& tile = world.createObject("Ground", &stage);
      tile.transform().setLocalPosition({x * 10.0f, 0, z * 10.0f});
      tile.addComponent<engine::MeshRenderer>(content::mesh("city.ground.pavement"));
    }
  // The model gets a parent apart from the ground, so that measuring it does not take in the
  // pavement around it.
  engine::GameObject& holder = world.createObject("Model", &stage);
  holder.transform().setLocalRotation(engine::Quat::angleAxis(145, engine::Vec3::up()));
  sheet.models[index](world, holder);
  engine::GameObject& sun = world.createObject("Sun");
  sun.transform().setLocalRotation(engine::Quat::lookRotation(engine::defaultSunDirection()));
  sun.addComponent<engine::Light>();
  // Far enough into a pose that it shows: a stride under way, a jaw open, a body tipped over.
  for (int i = 0; i < 40; ++i) world.frame(1.0f / 60);
  // Frame the model: a sphere around every mesh under the holder, seen from the front right.
  engine::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  // A std::function, because the lambda has to call itself by name to walk down the tree. It runs
  // after the frames above, so it measures the parts where the pose has moved them.
  std::function<void(engine::GameObject&)> grow = [&](engine::GameObject& o) {
    if (auto* r = o.getComponent<engine::MeshRenderer>(); r && r->resolve()) {
      const engine::Mesh& m = *r->resolve();
      engine::Mat4 w = o.transform().localToWorld();
      for (const engine::Vec3& p : m.positions) {
        // Every vertex goes to world space before it is compared, which keeps the box close around
        // turned parts.
        engine::Vec3 q = w.transformPoint(p);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
      }
    }
    // Outside the test above, so that an object without a mesh still has its children measured.
    for (auto* c : o.children()) grow(*c);
  };
  grow(holder);
  engine::Vec3 centre = (lo + hi) * 0.5f;
  // Half the box's diagonal, so the sphere holds every corner of the box. The lower limit keeps
  // the camera from closing right up on a tiny model.
  float radius = std::max((hi - lo).length() * 0.5f, 0.5f);
  // At this distance the sphere just touches a view cone of 25 degrees to each side, half of the
  // field of view set below; change the two together. A radius of 2 gives 2 / 0.423, about 4.7.
  float distance = radius / std::sin(25 * engine::kDegToRad);
  engine::GameObject& cam = world.createObject("Camera");
  // The direction is normalized so that the camera stands exactly `distance` from the centre.
  cam.transform().setLocalPosition(centre + engine::Vec3{-0.45f, 0.35f, -0.82f}.normalized() * distance);
  cam.transform().lookAt(centre);
  auto& camera = cam.addComponent<engine::Camera>();
  camera.fogDensity = 0;
  camera.fieldOfView = 50;
  camera.nearClip = 0.05f;
  renderer.render(world, kTileW, kTileH);
  std::vector<unsigned char> tile(kTileW * kTileH * 3);
  // The pixels are read before the swap, because the back buffer's contents are undefined after
  // it.
  glReadBuffer(GL_BACK);
  // Rows are packed without padding, as `tile` is sized. With the default alignment of 4, a width
  // of 401 would take 1204 bytes a row instead of 1203 and run past the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kTileW, kTileH, GL_RGB, GL_UNSIGNED_BYTE, tile.data());
  // In a sheet of 3 columns, index 4 lands in column 1 of row 1.
  int col = static_cast<int>(index) % sheet.columns, row = static_cast<int>(index) / sheet.columns;
  for (int y = 0; y < kTileH; ++y) {
    // GL returns the bottom row first and the PNG wants the top row first, so y = 0 takes row 299.
    const unsigned char* src = &tile[(kTileH - 1 - y) * kTileW * 3];
    // For column 1 of row 1 in a sheet 1200 wide, the first pixel is 300 * 1200 + 400 = 360400, at
    // byte 1081200.
    unsigned char* dst = &pixels[((row * kTileH + y) * sheetW + col * kTileW) * 3];
    std::copy(src, src + kTileW * 3, dst);
  }
  SDL_GL_SwapWindow(window);
}

// Wraps a model maker as a sheet builder. Everything is captured by value because the builder runs
// long after this call returns; `state` is captured as a pointer, so pass a string literal or
// something that lives as long. The object `make` returns must itself carry the AnimalPose.
template <class Make>
std::function<void(engine::World&, engine::GameObject&)> animal(Make make, int i, float forward = 0,
                                                                 const char* state = "Grounded") {
  return [=](engine::World&, engine::GameObject& at) {
    engine::GameObject& model = make(at, i);
    auto* pose = model.getComponent<engine::AnimalPose>();
    pose->forward = forward;
    pose->state = state;
  };
}

// Wraps a mesh name as a sheet builder. The closure keeps its own copy of the name and looks the
// mesh up only when the tile is drawn.
std::function<void(engine::World&, engine::GameObject&)> prop(std::string name) {
  return [name](engine::World& world, engine::GameObject& at) {
    at.addComponent<engine::MeshRenderer>(content::mesh(name));
  };
}

}  // namespace

/// One sprite per tile, drawn whole, filled 60 % from the left, filled 70 % of a turn, and
/// turned by 20 degrees, each over a grey square that shows its rectangle.
void drawSpriteTile(render::CanvasDrawer& drawer, SDL_Window* window, const engine::Sprite& sprite, size_t index,
                    int columns, std::vector<unsigned char>& pixels, int sheetW) {
  engine::World world(std::make_unique<engine::MemoryStore>(), engine::SceneCatalogue{}, 1);
  world.addSystem(std::make_unique<engine::CanvasSystem>(world));
  engine::GameObject& canvas = content::makeCanvas(world);
  content::place(content::makeImage(canvas, "Back", {0.12f, 0.14f, 0.2f, 1}), content::kCenter, {0, 0}, {1280, 720});
  content::place(content::makeText(canvas, "Name", sprite.name, 60), content::kTop, {0, -40}, {1200, 90});
  for (int v = 0; v < 4; ++v) {
    // Centres at -330, -110, 110 and 330: a step of 220 with squares of 180 leaves gaps of 40.
    engine::Vec2 at{-330.0f + 220.0f * static_cast<float>(v), -40};
    content::place(content::makeImage(canvas, "Square", {0.3f, 0.32f, 0.38f, 1}), content::kCenter, at, {180, 180});
    engine::Image& img = content::makeImage(canvas, "Sprite", sprite.name, {1.0f, 0.8f, 0.2f, 1});
    content::place(img, content::kCenter, at, {180, 180});
    // A sprite that is not square keeps its proportions, and the grey square shows the space it
    // leaves.
    img.preserveAspect = true;
    if (v == 1) img.setFillAmount(0.6f);
    if (v == 2) {
      img.fillMethod = engine::FillMethod::Radial;
      img.setFillAmount(0.7f);
    }
    if (v == 3) img.transform().setLocalRotation(engine::Quat::angleAxis(20, engine::Vec3::forward()));
  }
  // The drawer is called directly here, so the target, the viewport and the clearing are set up
  // first; after a swap the back buffer holds nothing to rely on.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, kTileW, kTileH);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  drawer.draw(world, kTileW, kTileH, 1.0f / 60);
  std::vector<unsigned char> tile(kTileW * kTileH * 3);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kTileW, kTileH, GL_RGB, GL_UNSIGNED_BYTE, tile.data());
  int col = static_cast<int>(index) % columns, row = static_cast<int>(index) / columns;
  for (int y = 0; y < kTileH; ++y) {
    const unsigned char* src = &tile[(kTileH - 1 - y) * kTileW * 3];
    std::copy(src, src + kTileW * 3, &pixels[((row * kTileH + y) * sheetW + col * kTileW) * 3]);
  }
  SDL_GL_SwapWindow(window);
}

// Returns 2 for wrong usage or a failed setup and 1 when a sheet cannot be written, which ends the
// run but leaves the earlier sheets on disk. The output directory must exist already.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: stomptown_gallery OUTPUT_DIR\n");
    return 2;
  }
  std::string out = argv[1];
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "stomptown_gallery: %s\n", SDL_GetError());
    return 2;
  }
  // SDL applies these when the window and context are created, so they have to come first. Version
  // 3.3 core matches the Desktop330 shaders asked for below.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_Window* window = SDL_CreateWindow("gallery", 0, 0, kTileW, kTileH, SDL_WINDOW_OPENGL);
  // A failed window leaves the context null too, so one test covers both failures.
  SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!gl) {
    std::fprintf(stderr, "stomptown_gallery: %s\n", SDL_GetError());
    return 2;
  }
  // GLEW loads the GL functions through the current context, so this comes after the context is
  // created and before the renderer's init.
  glewExperimental = GL_TRUE;
  glewInit();
  render::Renderer renderer;
  std::string error;
  if (!renderer.init(render::GlslDialect::Desktop330, error)) {
    std::fprintf(stderr, "stomptown_gallery: %s\n", error.c_str());
    return 2;
  }
  renderer.setQualityLevel(2);

  std::vector<Sheet> sheets;
  Sheet dinos{"dinosaurs", 3, {}, 11, 1.8f};
  for (int i = 0; i < content::kDinosaurCount; ++i) dinos.models.push_back(animal(content::makeDinosaurModel, i));
  sheets.push_back(dinos);
  Sheet poses{"poses", 5, {}, 11, 1.8f};
  // Two strides, two attacks and a death: five models in five columns, so a single row.
  poses.models = {animal(content::makeDinosaurModel, 0, 1), animal(content::makeDinosaurModel, 1, 1),
                  animal(content::makeDinosaurModel, 7, 0, "Attack"), animal(content::makeGorillaModel, 0, 0, "Attack"),
                  animal(content::makeDinosaurModel, 0, 0, "Dead")};
  sheets.push_back(poses);
  Sheet others{"gorillas_snakes", 3, {}, 9, 1.2f};
  for (int i = 0; i < content::kGorillaCount; ++i) others.models.push_back(animal(content::makeGorillaModel, i));
  for (int i = 0; i < content::kSnakeCount; ++i) others.models.push_back(animal(content::makeSnakeModel, i, 0.6f));
  sheets.push_back(others);
  Sheet people{"people", 4, {}, 4, 0.9f};
  // The first row passes false and the second true, each with variants 0 to 3, and the odd ones
  // walk. So i = 5 gives true, variant 1, walking at 0.8.
  for (int i = 0; i < 8; ++i)
    people.models.push_back([i](engine::World&, engine::GameObject& at) {
      content::makePedestrianModel(at, i >= 4, i % 4).getComponent<engine::AnimalPose>()->forward = i % 2 ? 0.8f : 0;
    });
  sheets.push_back(people);
  Sheet props{"props", 3, {}, 7, 1.0f};
  for (const char* name : {"city.tree.round", "city.tree.pine", "city.fence.wood", "city.fence.metal", "city.pole.street",
                           "city.pole.electric", "city.barrel", "city.gascylinder", "city.box", "city.busstop",
                           "city.umbrella", "city.corn", "city.gaspipe", "city.wall.brick", "city.ramp", "city.car.0",
                           "city.car.wreck", "city.road.cross"})
    props.models.push_back(prop(name));
  sheets.push_back(props);
  Sheet vehicles{"vehicles_buildings", 4, {}, 30, 6};
  for (const char* name : {"city.bus", "city.bus.radiation", "city.building.low.0", "city.building.low.1",
                           "city.building.mid.2", "city.building.mid.3", "city.building.tall.0", "city.building.tall.1"})
    vehicles.models.push_back(prop(name));
  sheets.push_back(vehicles);

  for (const Sheet& sheet : sheets) {
    // Rounds up, so a part-filled last row still gets its space: 10 models in 3 columns make 12 /
    // 3 = 4 rows.
    int rows = static_cast<int>((sheet.models.size() + sheet.columns - 1) / sheet.columns);
    int w = sheet.columns * kTileW, h = rows * kTileH;
    // Starts out white, which is what unused cells in the last row stay.
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3, 255);
    for (size_t i = 0; i < sheet.models.size(); ++i) drawTile(renderer, window, sheet, i, pixels, w);
    std::string path = out + "/" + sheet.name + ".png";
    if (!stbi_write_png(path.c_str(), w, h, 3, pixels.data(), w * 3)) {
      std::fprintf(stderr, "stomptown_gallery: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  // The canvas's sprites.
  render::CanvasDrawer drawer;
  if (!drawer.init(render::GlslDialect::Desktop330, error)) {
    std::fprintf(stderr, "stomptown_gallery: %s\n", error.c_str());
    return 2;
  }
  // Holds a share in each sprite while the tiles are drawn, since drawSpriteTile takes only a
  // reference.
  std::vector<std::shared_ptr<const engine::Sprite>> sprites;
  for (const std::string& name : engine::SpriteLibrary::global().names())
    sprites.push_back(engine::SpriteLibrary::global().get(name));
  constexpr int kColumns = 4;
  int rows = static_cast<int>((sprites.size() + kColumns - 1) / kColumns);
  int w = kColumns * kTileW, h = rows * kTileH;
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3, 255);
  for (size_t i = 0; i < sprites.size(); ++i) drawSpriteTile(drawer, window, *sprites[i], i, kColumns, pixels, w);
  std::string path = out + "/sprites.png";
  if (!stbi_write_png(path.c_str(), w, h, 3, pixels.data(), w * 3)) {
    std::fprintf(stderr, "stomptown_gallery: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  // The drawer and the renderer shut down while the GL context still exists; the context, the
  // window and SDL then go in the reverse order of their creation.
  drawer.shutdown();

  renderer.shutdown();
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
