// The order of the synthesised mouse events: the click before the release that ends it, the double click
// before the second press, clicks for the left button only.
#include <gtest/gtest.h>

#include <vector>

#include "platform/events.h"

namespace orvane::platform {
namespace {

using TKinds = std::vector<TEventKind>;

TKinds Press(TClickSynthesizer& s, TMouseButton button, int32_t clicks) {
  TPlatformEvent out[2];
  const int32_t n = s.Press(button, clicks, 1, 2, out);
  TKinds kinds;
  for (int32_t i = 0; i < n; ++i) kinds.push_back(out[i].Kind);
  return kinds;
}

TKinds Release(TClickSynthesizer& s, TMouseButton button, bool inside) {
  TPlatformEvent out[2];
  const int32_t n = s.Release(button, inside, 1, 2, out);
  TKinds kinds;
  for (int32_t i = 0; i < n; ++i) {
    kinds.push_back(out[i].Kind);
    EXPECT_EQ(out[i].X, 1);
    EXPECT_EQ(out[i].Y, 2);
  }
  return kinds;
}

TEST(ClickSynthesizerTest, ClickComesBeforeTheReleaseThatEndsIt) {
  TClickSynthesizer s;
  EXPECT_EQ(Press(s, TMouseButton::Left, 1), (TKinds{TEventKind::MouseDown}));
  EXPECT_EQ(Release(s, TMouseButton::Left, true), (TKinds{TEventKind::Click, TEventKind::MouseUp}));
}

TEST(ClickSynthesizerTest, DoubleClickComesBeforeTheSecondPressWhoseReleaseDoesNotClick) {
  TClickSynthesizer s;
  Press(s, TMouseButton::Left, 1);
  Release(s, TMouseButton::Left, true);
  EXPECT_EQ(Press(s, TMouseButton::Left, 2), (TKinds{TEventKind::DoubleClick, TEventKind::MouseDown}));
  EXPECT_EQ(Release(s, TMouseButton::Left, true), (TKinds{TEventKind::MouseUp}));
  // A third fast press is a single click again, a fourth a double click.
  EXPECT_EQ(Press(s, TMouseButton::Left, 3), (TKinds{TEventKind::MouseDown}));
  EXPECT_EQ(Release(s, TMouseButton::Left, true), (TKinds{TEventKind::Click, TEventKind::MouseUp}));
  EXPECT_EQ(Press(s, TMouseButton::Left, 4), (TKinds{TEventKind::DoubleClick, TEventKind::MouseDown}));
}

TEST(ClickSynthesizerTest, NoClickOutsideForOtherButtonsOrWithoutAPressHere) {
  TClickSynthesizer s;
  Press(s, TMouseButton::Left, 1);
  EXPECT_EQ(Release(s, TMouseButton::Left, false), (TKinds{TEventKind::MouseUp}));
  EXPECT_EQ(Press(s, TMouseButton::Right, 1), (TKinds{TEventKind::MouseDown}));
  EXPECT_EQ(Release(s, TMouseButton::Right, true), (TKinds{TEventKind::MouseUp}));
  EXPECT_EQ(Press(s, TMouseButton::Right, 2), (TKinds{TEventKind::MouseDown}));
  // A release whose press began elsewhere (or before a focus loss) is no click.
  EXPECT_EQ(Release(s, TMouseButton::Left, true), (TKinds{TEventKind::MouseUp}));
  Press(s, TMouseButton::Left, 1);
  s.Reset();
  EXPECT_EQ(Release(s, TMouseButton::Left, true), (TKinds{TEventKind::MouseUp}));
}

}  // namespace
}  // namespace orvane::platform
