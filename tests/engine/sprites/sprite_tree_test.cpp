// The sprite tree: creation and removal, the create-time Z placement, the move, draw and collision
// passes, and the lifetime of dead sprites.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "engine/sprites/sprite_ex.h"
#include "sprite_test_support.h"

namespace orvane {
namespace {

using namespace sprite_test;

// Every hook call goes into one journal as "<name>:<hook>", so order across sprites is visible.
std::vector<std::string> Journal;

class TProbe : public TSprite {
 public:
  TProbe(TSprite* AParent, std::string name) : TSprite(AParent) { WriteName(name); }
  ~TProbe() override { Journal.push_back(Name() + ":free"); }
  void DoMove(float) override {
    Journal.push_back(Name() + ":move");
    if (OnMove) OnMove(this);
  }
  void DoDraw() override { Journal.push_back(Name() + ":draw"); }
  void DoInvisibleDraw() override { Journal.push_back(Name() + ":invisible"); }
  void DoNotDraw() override { Journal.push_back(Name() + ":outside"); }
  void DoCollision(TSprite* Sprite) override { Journal.push_back(Name() + ":hit " + Sprite->Name()); }
  std::function<void(TProbe*)> OnMove;
};

std::string Names(const std::vector<TSprite*>& list) {
  std::string out;
  for (const TSprite* s : list) out += s->Name();
  return out;
}

class SpriteTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal.clear();
    ScreenScale = TPoint2{1.0f, 1.0f};
    FEngine = std::make_unique<TSpriteEngine>();
  }
  void TearDown() override {
    FEngine.reset();
    ResetScreenScale();
  }
  TProbe* Make(std::string name, TSprite* parent = nullptr) {
    return CreateSprite<TProbe>(parent != nullptr ? parent : FEngine.get(), std::move(name));
  }
  std::unique_ptr<TSpriteEngine> FEngine;
};

TEST_F(SpriteTreeTest, CreationJoinsTheParentWithTheGameDefaults) {
  TProbe* a = Make("a");
  TProbe* b = Make("b", a);
  EXPECT_EQ(FEngine->AllCount(), 2);
  EXPECT_EQ(FEngine->Count(), 1);
  EXPECT_EQ(a->Count(), 1);
  EXPECT_EQ(FEngine->Items(0), a);
  EXPECT_EQ(a->Items(0), b);
  EXPECT_EQ(a->Items(1), nullptr);
  EXPECT_EQ(b->Items(0), nullptr);
  EXPECT_EQ(b->Parent(), a);
  EXPECT_EQ(b->Engine(), FEngine.get());
  EXPECT_EQ(a->Engine(), FEngine.get());
  EXPECT_EQ(FEngine->Engine(), nullptr);
  EXPECT_EQ(b->X(), 200.0f);
  EXPECT_EQ(b->Y(), 200.0f);
  EXPECT_EQ(b->Z(), 0);
  EXPECT_EQ(b->Width(), 64);
  EXPECT_EQ(b->Height(), 64);
  EXPECT_TRUE(b->Visible());
  EXPECT_TRUE(b->Moved());
  EXPECT_FALSE(b->Collisioned());
  EXPECT_FALSE(b->ManualRender());
  EXPECT_FALSE(b->isDead());
  EXPECT_EQ(b->CollideMode(), cmCircle);
  EXPECT_EQ(b->Effect(), beNormal);
  EXPECT_EQ(b->Image(), nullptr);
  EXPECT_EQ(b->PatternWidth(), 0);
  EXPECT_EQ(b->ImageWidth(), 0);
}

TEST_F(SpriteTreeTest, RemovalFreesTheSubtreeOnceAndOnlyAtThePurge) {
  TProbe* a = Make("a");
  TProbe* b = Make("b", a);
  Make("c", b);
  TProbe* d = Make("d");
  b->Dead();
  b->Dead();  // queued once
  EXPECT_EQ(FEngine->DeadList().size(), 1u);
  EXPECT_TRUE(Journal.empty());
  FEngine->Purge();
  // A sprite's own destructor runs first, then its children are freed.
  EXPECT_EQ(Journal, (std::vector<std::string>{"b:free", "c:free"}));
  EXPECT_EQ(FEngine->AllCount(), 2);
  EXPECT_EQ(a->Count(), 0);
  EXPECT_TRUE(a->DrawList().empty());

  // A dead child freed with its dead parent leaves the dead list itself: each is freed exactly once,
  // whichever was marked first.
  for (bool childFirst : {false, true}) {
    Journal.clear();
    TProbe* parent = Make("p", d);
    TProbe* child = Make("k", parent);
    if (childFirst) child->Dead();
    parent->Dead();
    if (!childFirst) child->Dead();
    FEngine->Purge();
    std::sort(Journal.begin(), Journal.end());
    EXPECT_EQ(Journal, (std::vector<std::string>{"k:free", "p:free"})) << childFirst;
    EXPECT_TRUE(FEngine->DeadList().empty());
  }
  EXPECT_EQ(FEngine->AllCount(), 2);

  Journal.clear();
  FEngine->Clear();  // the last created first
  EXPECT_EQ(Journal, (std::vector<std::string>{"d:free", "a:free"}));
  EXPECT_EQ(FEngine->AllCount(), 0);
}

TEST_F(SpriteTreeTest, FreeingTheEngineFreesEverySpriteEvenWhenSomeAreDead) {
  TProbe* a = Make("a");
  TProbe* b = Make("b", a);
  Make("c", b)->Dead();
  a->Dead();
  FEngine.reset();
  EXPECT_EQ(Journal, (std::vector<std::string>{"a:free", "b:free", "c:free"}));

  // The scene engine global follows the same rules.
  TSpriteEngine* scene = CreateSceneEngine(nullptr, nullptr);
  EXPECT_EQ(SceneEngine, scene);
  CreateSprite<TProbe>(SceneEngine, "s");
  FreeSceneEngine();
  EXPECT_EQ(SceneEngine, nullptr);
  EXPECT_EQ(Journal.back(), "s:free");
}

// The draw order that the scenes are built on: a new sprite is placed as a Z of 1 while it reads 0, and
// placement is a binary search over Z values the list is not sorted by.
TEST_F(SpriteTreeTest, CreateTimeZPlacementIsTheBinarySearchTheScenesRelyOn) {
  struct Step {
    const char* what;
    std::function<void(std::vector<TProbe*>&)> act;
    const char* order;
  };
  const std::vector<Step> steps = {
      {"defaults draw in creation order", [](auto&) {}, "abc"},
      {"Z 0 on a new sprite is a no-op", [](auto& s) { s[1]->WriteZ(0); }, "abc"},
      {"Z 1 goes after the equal ones", [](auto& s) { s[0]->WriteZ(1); }, "bca"},
      {"Z -1 goes first", [](auto& s) { s[2]->WriteZ(-1); }, "cba"},
  };
  std::vector<TProbe*> s = {Make("a"), Make("b"), Make("c")};
  for (const Step& step : steps) {
    step.act(s);
    EXPECT_EQ(Names(FEngine->DrawList()), step.order) << step.what;
  }
  EXPECT_EQ(s[1]->Z(), 0);
  EXPECT_EQ(Names([&] {
              std::vector<TSprite*> l;
              for (int i = 0; i < FEngine->Count(); ++i) l.push_back(FEngine->Items(i));
              return l;
            }()),
            "abc");  // creation order is untouched

  // Equal Z: the one set later goes after the existing one.
  TSpriteEngine e2;
  auto* p = CreateSprite<TProbe>(&e2, "p");
  auto* q = CreateSprite<TProbe>(&e2, "q");
  q->WriteZ(5);
  p->WriteZ(5);
  EXPECT_EQ(Names(e2.DrawList()), "qp");
  auto* r = CreateSprite<TProbe>(&e2, "r");  // placed as 1: before both
  r->WriteZ(5);
  EXPECT_EQ(Names(e2.DrawList()), "qpr");

  // A Z written without re-ordering leaves the list unsorted; the binary search then finds a place
  // that no sort would give: between b and the Z 10 sprite, not after d.
  TSpriteEngine e3;
  for (const char* n : {"a", "b", "c", "d"}) CreateSprite<TProbe>(&e3, n);
  e3.Items(2)->SetPos(0, 0, 10);
  CreateSprite<TProbe>(&e3, "e");
  EXPECT_EQ(Names(e3.DrawList()), "abecd");
}

TEST_F(SpriteTreeTest, MovePassOrderGuardsAndCounts) {
  TProbe* a = Make("a");
  TProbe* a1 = Make("a1", a);
  Make("a2", a);
  TProbe* b = Make("b");
  Make("b1", b);
  TProbe* c = Make("c");
  a->WriteZ(9);  // Z does not change the move order
  b->SetMoved(false);
  a1->Dead();
  FEngine->Move(1.0f);
  EXPECT_EQ(Journal, (std::vector<std::string>{"a:move", "a2:move", "c:move"}));

  // A sprite created during the pass joins the next one; one whose move throws is skipped over.
  Journal.clear();
  b->SetMoved(true);
  c->OnMove = [this](TProbe* self) {
    Make("late");
    self->OnMove = nullptr;
  };
  b->OnMove = [](TProbe*) { throw std::runtime_error("broken"); };
  FEngine->Move(1.0f);
  EXPECT_EQ(Journal, (std::vector<std::string>{"a:move", "a2:move", "b:move", "c:move"}));
  Journal.clear();
  b->OnMove = [](TProbe*) { throw 7; };
  FEngine->Move(1.0f);
  EXPECT_EQ(Journal, (std::vector<std::string>{"a:move", "a2:move", "b:move", "c:move", "late:move"}));

  // MoveOnly moves only the chosen kind among the direct children.
  Journal.clear();
  auto* ex = CreateSprite<TSpriteEx>(FEngine.get());
  (void)ex;
  FEngine->MoveOnly<TProbe>(1.0f);
  EXPECT_EQ(Journal.size(), 5u);
  Journal.clear();
  FEngine->MoveOnly<TSpriteEx>(1.0f);
  EXPECT_TRUE(Journal.empty());

  // An exception from the sprite's own move is not swallowed.
  TProbe* root = CreateSprite<TProbe>(nullptr, "root");
  std::unique_ptr<TProbe> owner(root);
  root->OnMove = [](TProbe*) { throw std::runtime_error("root"); };
  EXPECT_THROW(root->Move(1.0f), std::runtime_error);
}

TEST_F(SpriteTreeTest, DrawPassZOrderVisibilityManualRenderAndCulling) {
  TProbe* a = Make("a");
  TProbe* b = Make("b");
  Make("b1", b);
  TProbe* c = Make("c");
  TProbe* d = Make("d");
  a->WriteZ(3);
  b->SetVisible(false);
  c->SetManualRender(true);
  d->WriteX(5000);
  FEngine->Draw();
  EXPECT_EQ(Journal, (std::vector<std::string>{"b:invisible", "d:outside", "a:draw"}));
  EXPECT_EQ(FEngine->DrawCount(), 1);

  // The window test: screen scale 0.5, window 1000 x 500 at (-2000, -150): X 1999 in, X 2000 out; the
  // left and top margins reach far out.
  struct Case {
    float x, y;
    bool inside;
  };
  const Case cases[] = {{1999, 0, true}, {2000, 0, false}, {-2255, 0, true}, {-2256, 0, false},
                        {0, 999, true},  {0, 1000, false}, {0, -405, true},  {0, -406, false}};
  ScreenScale = TPoint2{0.5f, 0.5f};
  FEngine->SetVisibleWidth(1000);
  FEngine->SetVisibleHeight(500);
  for (const Case& k : cases) {
    Journal.clear();
    d->WriteX(k.x);
    d->WriteY(k.y);
    d->Draw();
    EXPECT_EQ(Journal.at(0), k.inside ? "d:draw" : "d:outside") << k.x << "," << k.y;
  }

  // Before the screen scale is known nothing is drawn.
  ScreenScale = TPoint2{0.0f, 0.0f};
  Journal.clear();
  d->WriteX(0);
  d->WriteY(0);
  d->Draw();
  EXPECT_EQ(Journal, (std::vector<std::string>{"d:outside"}));
}

// A sprite marked dead while the move pass runs is skipped by the rest of that pass, still drawn and
// reachable until the draw pass has ended, and freed by the purge after it. Under ASan any early free
// shows as a use after free.
TEST_F(SpriteTreeTest, ASpriteMarkedDeadInTheMovePassLivesUntilThePurge) {
  TProbe* victim = Make("v");
  TProbe* child = Make("vc", victim);
  TProbe* killer = Make("k");
  killer->WriteZ(-1);
  TProbe* watcher = Make("w");
  killer->OnMove = [victim](TProbe*) { victim->Dead(); };
  victim->WriteZ(2);  // drawn after killer and watcher
  // The watcher keeps asking the dead sprite during its own move.
  watcher->OnMove = [victim](TProbe*) { Journal.push_back(victim->isDead() ? "v is dead" : "v alive"); };
  // killer moves after victim in creation order, so victim moves once in the first pass.
  FEngine->Move(1.0f);
  EXPECT_EQ(Journal, (std::vector<std::string>{"v:move", "vc:move", "k:move", "w:move", "v is dead"}));
  Journal.clear();
  FEngine->Move(1.0f);
  EXPECT_EQ(Journal, (std::vector<std::string>{"k:move", "w:move", "v is dead"}));
  Journal.clear();
  FEngine->Draw();
  EXPECT_EQ(Journal, (std::vector<std::string>{"k:draw", "w:draw", "v:draw", "vc:draw"}));
  EXPECT_EQ(victim->Name(), "v");
  EXPECT_EQ(child->Parent(), victim);
  Journal.clear();
  FEngine->Purge();
  EXPECT_EQ(Journal, (std::vector<std::string>{"v:free", "vc:free"}));
  EXPECT_EQ(FEngine->AllCount(), 2);
  Journal.clear();
  FEngine->Draw();
  EXPECT_EQ(Journal, (std::vector<std::string>{"k:draw", "w:draw"}));
}

TEST_F(SpriteTreeTest, CollisionShapes) {
  struct Case {
    const char* what;
    TCollideMode mode;
    std::function<void(TSprite*, TSprite*)> shape;
    bool hit;
  };
  auto circle = [](float ax, float bx, int ra, int rb) {
    return [=](TSprite* a, TSprite* b) {
      a->SetCollidePos({ax, 0});
      b->SetCollidePos({bx, 0});
      a->SetCollideRadius(ra);
      b->SetCollideRadius(rb);
    };
  };
  auto rect = [](TRect ra, TRect rb) {
    return [=](TSprite* a, TSprite* b) {
      a->SetCollideRect(ra);
      b->SetCollideRect(rb);
    };
  };
  auto quad = [](TPoint4 qa, TPoint4 qb) {
    return [=](TSprite* a, TSprite* b) {
      a->SetCollideQuadrangle(qa);
      b->SetCollideQuadrangle(qb);
    };
  };
  const TPoint4 big{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}};
  const TPoint4 small{{{40, 40}, {60, 40}, {60, 60}, {40, 60}}};
  const TPoint4 away{{{200, 0}, {210, 0}, {210, 10}, {200, 10}}};
  const Case cases[] = {
      {"circles closer than their radii", cmCircle, circle(0, 9, 5, 5), true},
      {"circles exactly touching", cmCircle, circle(0, 10, 5, 5), false},
      {"rects overlapping", cmRect, rect({0, 0, 10, 10}, {9, 9, 20, 20}), true},
      {"rects sharing an edge", cmRect, rect({0, 0, 10, 10}, {10, 0, 20, 10}), false},
      {"small quad inside, tested from the big one", cmQuadrangle, quad(big, small), true},
      {"small quad inside, tested from the small one", cmQuadrangle, quad(small, big), false},
      {"quads apart", cmQuadrangle, quad(big, away), false},
      {"empty polygons", cmPolygon, [](TSprite*, TSprite*) {}, false},
  };
  for (const Case& k : cases) {
    TProbe* a = Make("A");
    TProbe* b = Make("B");
    a->SetCollisioned(true);
    b->SetCollisioned(true);
    a->SetCollideMode(k.mode);
    k.shape(a, b);
    Journal.clear();
    a->Collision(b);
    const std::vector<std::string> expected =
        k.hit ? std::vector<std::string>{"A:hit B", "B:hit A"} : std::vector<std::string>{};
    EXPECT_EQ(Journal, expected) << k.what;
    // Nothing unless both take part and neither is dead.
    Journal.clear();
    b->SetCollisioned(false);
    a->Collision(b);
    b->SetCollisioned(true);
    b->Dead();
    a->Collision(b);
    EXPECT_TRUE(Journal.empty()) << k.what;
    a->Dead();
    FEngine->Purge();
  }
}

// The cursor point collides with itself twice per test (the video skip relies on it) and once with
// every hovered button; a sprite that does not take part is left alone.
TEST_F(SpriteTreeTest, TheCursorCollidesWithItselfTwiceAndWithEachHoveredButton) {
  TProbe* cursor = Make("cursor");
  TProbe* hovered = Make("button");
  TProbe* far = Make("far");
  TProbe* passive = Make("passive");
  for (TProbe* s : {cursor, hovered, far}) {
    s->SetCollisioned(true);
    s->SetCollideMode(cmRect);
  }
  cursor->SetCollideRect({50, 50, 51, 51});
  hovered->SetCollideRect({40, 40, 60, 60});
  far->SetCollideRect({100, 100, 120, 120});
  passive->SetCollideRect({40, 40, 60, 60});
  cursor->Collision();
  EXPECT_EQ(Journal, (std::vector<std::string>{"cursor:hit cursor", "cursor:hit cursor", "cursor:hit button",
                                               "button:hit cursor"}));
}

// Z order as drawn: read back from an off-screen target, the sprite drawn last covers the others.
class SpriteDrawOrderTest : public CanvasFixture {};

TEST_F(SpriteDrawOrderTest, LaterAndHigherZSpritesCoverEarlierOnes) {
  AddSolidPicture(*FImages, "red.image", 16, 16, kRed);
  AddSolidPicture(*FImages, "green.image", 16, 16, kGreen);
  AddSolidPicture(*FImages, "blue.image", 16, 16, kBlue);
  auto place = [this](const char* picture, float x) {
    auto* s = CreateSprite<TSpriteEx>(FEngine.get());
    s->WriteImageName(picture);
    s->WriteX(x);
    s->WriteY(8);
    return s;
  };
  TSpriteEx* red = place("RED.image", 8);  // names ignore case
  TSpriteEx* green = place("green.image", 16);
  TSpriteEx* blue = place("blue.image", 24);
  auto pixels = Render();
  EXPECT_EQ(At(pixels, 12, 12), kRed);
  EXPECT_EQ(At(pixels, 20, 12), kGreen);  // green over red
  EXPECT_EQ(At(pixels, 28, 12), kBlue);   // blue over green
  EXPECT_EQ(At(pixels, 44, 12), kBlack);

  red->WriteZ(2);   // now over both
  blue->WriteZ(0);  // a no-op: Z already reads 0
  pixels = Render();
  EXPECT_EQ(At(pixels, 20, 12), kRed);
  EXPECT_EQ(At(pixels, 28, 12), kBlue);
  green->WriteZ(3);
  pixels = Render();
  EXPECT_EQ(At(pixels, 20, 12), kGreen);
  EXPECT_EQ(At(pixels, 28, 12), kGreen);
  EXPECT_EQ(FEngine->DrawCount(), 3);
}

}  // namespace
}  // namespace orvane
