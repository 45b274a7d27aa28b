/*
 * Checks that mouse events given to AppHostCore reach the right receiver by two separate routes.
 * The Dispatch calls carry a view object and end in the current tool's own ObjectHandler or, when
 * the tool has none, in the registered BaseRouter, which passes annotation objects on to the
 * handler of that family. The RouteAnnot calls carry a bare annotation pointer and go to the first
 * registered annotation handler that accepts it. The fakes write the events they receive into a
 * shared Log and return distinct numbers, so result and log together show who took an event.
 */
#include <gtest/gtest.h>

#include "host_fakes.h"
#include "base/host/AppHostCore.h"
#include "base/host/BaseRouter.h"

namespace {

using namespace host_fakes;

// Makes distinct non-null pointers, such as 0x1001 for AnnotAt(1), that serve as identities only.
// No annotation lives at these addresses, so they may be compared and passed on but not
// dereferenced.
IPDF_Annot* AnnotAt(int n) { return reinterpret_cast<IPDF_Annot*>(static_cast<intptr_t>(0x1000 + n)); }

struct DispatchCase {
    const char* name;
    bool toolHasOwnHandler;
    const char* objectType;  // null: no object under the pointer
    // 7 comes from the tool's own handler, 3 from the annotation handler and 4 from the link
    // handler; 0 means that no handler took the event.
    int expected;
    Log expectedLog;
};

TEST(HostDispatch, EventsReachTheToolsOwnHandlerOrTheBaseRouter) {
    const DispatchCase cases[] = {
        {"own handler wins over annotations", true, "Annot", 7, {"Own.down"}},
        {"own handler takes events without object", true, nullptr, 7, {"Own.down"}},
        {"annotations go through the router", false, "Annot", 3, {"Annot.down"}},
        {"annotation type in any case", false, "ANNOT", 3, {"Annot.down"}},
        {"text links are not routed without a tool handler", false, "TextLink", 0, {}},
        {"nothing under the pointer", false, nullptr, 0, {}},
    };
    for (const DispatchCase& c : cases) {
        AppHostCore host;
        Log log;
        FakeObjectHandler own("Own", &log, 7);
        FakeObjectHandler annots("Annot", &log, 3);
        FakeObjectHandler links("TextLink", &log, 4);
        BaseRouter router(&host);
        FakeTool tool("Tool", &log, c.toolHasOwnHandler ? &own : nullptr);
        // Router and families are registered in every case, so only the tool's own handler and the
        // object type decide where the event goes.
        host.AddObjectHandler(&router);
        host.AddObjectHandler(&annots);
        host.AddObjectHandler(&links);
        host.AddTool(&tool);
        host.SetCurrentTool(&tool, 0);
        // SetCurrentTool makes the tool write an activation entry; dropping it leaves the log with
        // nothing but the dispatched event.
        log.clear();
        // The fake keeps its type in a std::string, which must not be built from null, so a null
        // objectType is replaced here and the dispatch below passes no object at all.
        FakeViewObject object(c.objectType ? c.objectType : "");
        const int result = host.DispatchLButtonDown(nullptr, c.objectType ? &object : nullptr, 1, {10, 20});
        EXPECT_EQ(result, c.expected) << c.name;
        EXPECT_EQ(log, c.expectedLog) << c.name;
    }
}

TEST(HostDispatch, EveryDispatchReachesItsOwnHandlerOperation) {
    AppHostCore host;
    Log log;
    FakeObjectHandler own("Own", &log, 1);
    FakeTool tool("Tool", &log, &own);
    // No router or other family is registered, so an operation that misses the tool's handler
    // leaves a gap in the log.
    host.AddTool(&tool);
    host.SetCurrentTool(&tool, 0);
    log.clear();
    FakeViewObject object("Annot");
    host.DispatchLButtonDown(nullptr, &object, 0, {});
    host.DispatchLButtonUp(nullptr, &object, 0, {});
    host.DispatchLButtonDblClk(nullptr, &object, 0, {});
    host.DispatchMouseMove(nullptr, &object, 0, {});
    host.DispatchRButtonDown(nullptr, &object, 0, {});
    host.DispatchRButtonUp(nullptr, &object, 0, {});
    host.DispatchExtraEvent(nullptr, &object, 0, {});
    host.DispatchMouseWheel(nullptr, &object, 0, -120, {});
    host.DispatchMouseEnter(nullptr, &object);
    host.DispatchMouseLeave(nullptr, &object);
    // Comparing the whole sequence also catches two operations that are swapped. The wheel entry
    // carries the delta, which shows that a negative value arrives with its sign.
    EXPECT_EQ(log, (Log{"Own.down", "Own.up", "Own.dbl", "Own.move", "Own.rdown", "Own.rup", "Own.extra",
                        "Own.wheel-120", "Own.enter", "Own.leave"}));
}

TEST(HostDispatch, WithoutAnyHandlerEveryRouteAnswersZero) {
    AppHostCore host;
    FakeViewObject object("Annot", AnnotAt(1));
    EXPECT_EQ(host.DispatchMouseMove(nullptr, &object, 0, {}), 0);
    EXPECT_EQ(host.RouteAnnotLButtonDown(nullptr, AnnotAt(1), 0, IntPoint{}), 0);
    EXPECT_EQ(host.FindHandlerForAnnot(&object), nullptr);
}

TEST(HostDispatch, RouterObjectAtPointPrefersAnnotationsOverLinks) {
    struct Case {
        // annotFamily and linkFamily say which handlers are registered, while annotFinds says
        // whether the annotation handler has an object to offer. An annotation handler that finds
        // nothing must let the link handler answer, as in the second case.
        bool annotFamily;
        bool annotFinds;
        bool linkFamily;
        const char* expected;  // type name of the answer, null for none
    };
    const Case cases[] = {
        {true, true, true, "Annot"},      {true, false, true, "TextLink"}, {true, false, false, nullptr},
        {false, false, true, "TextLink"}, {false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        AppHostCore host;
        Log log;
        FakeViewObject annotObject("Annot");
        FakeViewObject linkObject("TextLink");
        FakeObjectHandler annots("Annot", &log, 1, c.annotFinds ? &annotObject : nullptr);
        FakeObjectHandler links("TextLink", &log, 1, &linkObject);
        BaseRouter router(&host);
        host.AddObjectHandler(&router);
        // The families join the host after the router was built, so the router cannot depend on
        // what was registered at its construction.
        if (c.annotFamily)
            host.AddObjectHandler(&annots);
        if (c.linkFamily)
            host.AddObjectHandler(&links);
        ViewObject* found = router.ObjectAtPoint(nullptr, 1, 2);
        if (c.expected)
            EXPECT_STREQ(found ? found->GetTypeName() : "null", c.expected);
        else
            EXPECT_EQ(found, nullptr);
    }
}

TEST(HostDispatch, RouterNeverRoutesToItself) {
    AppHostCore host;
    BaseRouter router(&host);
    host.AddObjectHandler(&router);
    // The type equals the name under which the base handler is looked up. Forwarding by type would
    // lead back to the router and recurse without end, so the expected answer is 0, the same as
    // without an object.
    FakeViewObject object("base");
    EXPECT_EQ(router.OnLButtonDown(nullptr, &object, 0, {}), 0);
    EXPECT_EQ(router.OnLButtonDown(nullptr, nullptr, 0, {}), 0);
}

TEST(HostDispatch, AnnotationEventsGoToTheFirstHandlerThatAccepts) {
    AppHostCore host;
    Log log;
    FakeAnnotHandler other(1, AnnotAt(9), &log);
    FakeAnnotHandler first(2, AnnotAt(1), &log);
    FakeAnnotHandler second(3, AnnotAt(1), &log);
    // A null registration must not disturb the searches that follow, which have to get past it to
    // the real handlers.
    host.AddAnnotHandler(nullptr);
    host.AddAnnotHandler(&other);
    host.AddAnnotHandler(&first);
    host.AddAnnotHandler(&second);

    // Both first and second accept AnnotAt(1), so registration order decides. FakeAnnotHandler
    // answers its id times 100, which makes 200 the mark of first.
    EXPECT_EQ(host.RouteAnnotLButtonDown(nullptr, AnnotAt(1), 0, IntPoint{}), 200);
    // 205 is 2 * 100 plus the wheel delta 5, so the result shows the handler and that the delta
    // came through.
    EXPECT_EQ(host.RouteAnnotMouseWheel(nullptr, AnnotAt(1), 0, 5, IntPoint{}), 205);
    EXPECT_EQ(host.RouteAnnotExtraEvent(nullptr, AnnotAt(9), 0, IntPoint{}), 100);
    // No handler accepts AnnotAt(4), so the answer is 0 and the log below has no entry for this
    // call.
    EXPECT_EQ(host.RouteAnnotLButtonUp(nullptr, AnnotAt(4), 0, IntPoint{}), 0);
    EXPECT_EQ(log, (Log{"annot2.down", "annot2.wheel", "annot1.extra"}));

    FakeViewObject annotObject("annot", AnnotAt(1));
    // It holds the same engine pointer as annotObject, so only the type name can keep it from
    // finding a handler.
    FakeViewObject linkObject("TextLink", AnnotAt(1));
    EXPECT_EQ(host.FindHandlerForAnnot(&annotObject), &first);
    EXPECT_EQ(host.FindHandlerForAnnot(&linkObject), nullptr);
    // The lookup by id reaches second even though first hides it for events on the same
    // annotation.
    EXPECT_EQ(host.GetAnnotHandlerById(3), &second);
    EXPECT_EQ(host.GetAnnotHandlerById(4), nullptr);
}

}  // namespace
