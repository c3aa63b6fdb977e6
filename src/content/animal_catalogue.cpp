#include "content/animal_catalogue.h"

namespace content {

namespace {

constexpr engine::Color rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

// The dinosaur prices are the ones the dinosaur screen charges for dinosaurs 1 to 9.
const std::vector<AnimalEntry> kDinosaurs = {
    {0, "Rex", 0, rgb(92, 140, 62), rgb(214, 196, 120)},
    {1, "Raptor", 500, rgb(176, 112, 52), rgb(240, 214, 160)},
    {2, "Triceratops", 2000, rgb(120, 110, 150), rgb(230, 190, 110)},
    {3, "Stegosaurus", 5000, rgb(64, 120, 110), rgb(220, 90, 60)},
    {4, "Spinosaurus", 7000, rgb(150, 60, 50), rgb(250, 170, 80)},
    {5, "Ankylosaurus", 10000, rgb(120, 96, 70), rgb(200, 180, 140)},
    {6, "Brachiosaurus", 13000, rgb(110, 150, 160), rgb(230, 230, 200)},
    {7, "Parasaurolophus", 16000, rgb(60, 110, 170), rgb(250, 220, 90)},
    {8, "Carnotaurus", 20000, rgb(170, 40, 40), rgb(40, 30, 30)},
    {9, "Giganotosaurus", 22000, rgb(50, 50, 60), rgb(240, 120, 30)},
};

// Gorillas and snakes sit between the dinosaurs' steps: the second of each kind is a first
// purchase after a level or two, the last one a long-term goal.
const std::vector<AnimalEntry> kGorillas = {
    {0, "Bongo", 0, rgb(60, 56, 54), rgb(120, 110, 100)},
    {1, "Silverback", 1500, rgb(40, 40, 44), rgb(190, 190, 196)},
    {2, "Brute", 4000, rgb(110, 70, 40), rgb(200, 160, 120)},
    {3, "Titan", 8000, rgb(70, 80, 110), rgb(230, 200, 80)},
    {4, "Goliath", 15000, rgb(130, 30, 30), rgb(30, 30, 30)},
};

const std::vector<AnimalEntry> kSnakes = {
    {0, "Python", 0, rgb(110, 130, 60), rgb(220, 200, 120)},
    {1, "Viper", 1000, rgb(60, 150, 70), rgb(230, 230, 90)},
    {2, "Cobra", 3000, rgb(160, 120, 60), rgb(60, 40, 30)},
    {3, "Mamba", 6500, rgb(30, 90, 50), rgb(180, 220, 160)},
    {4, "Anaconda", 12000, rgb(70, 80, 40), rgb(20, 20, 20)},
};

}  // namespace

const std::vector<AnimalEntry>& animalsOf(keys::Kind kind) {
  switch (kind) {
    case keys::Kind::Dino: return kDinosaurs;
    case keys::Kind::Gorilla: return kGorillas;
    case keys::Kind::Snake: return kSnakes;
  }
  return kDinosaurs;
}

}  // namespace content
