/* A small in-process plugin written in plain C against the plugin header: a command, a
 * ribbon tab with one button, a document-view menu item and a navigation panel with two
 * controls that it draws on. Built several times with other ABI versions and build
 * signatures for the loader's refusals. */
#include "plugins/sdk/pelcaro_plugin.h"

/* SAMPLE_VARIANT: 0 the plugin as it should be, 1 ABI 8, 2 ABI 10, 3 the build signature in
 * capitals, 4 a second plugin that says "second" in its log lines. */
#ifndef SAMPLE_VARIANT
#define SAMPLE_VARIANT 0
#endif
#if SAMPLE_VARIANT == 1
#define SAMPLE_ABI 8
#elif SAMPLE_VARIANT == 2
#define SAMPLE_ABI 10
#else
#define SAMPLE_ABI PELCARO_PLUGIN_ABI_VERSION
#endif
#if SAMPLE_VARIANT == 3
/* Differs from the expected signature in case alone, so it is refused only if the comparison is
   exact. */
#define SAMPLE_SIGNATURE u"GCC12|CXX11ABI-X86_64|QT6.4|INTL"
#else
#define SAMPLE_SIGNATURE PELCARO_PLUGIN_BUILD_SIGNATURE
#endif
#if SAMPLE_VARIANT == 4
/* Must stay a bare u"" literal: the log lines are formed by placing it next to another literal,
   which the compiler joins. */
#define SAMPLE_NAME u"second"
#else
#define SAMPLE_NAME u"sample"
#endif

/* Keeps the entry points visible to the loader even when the build hides symbols by default.
   Everything else here is static. */
#define EXPORT __attribute__((visibility("default")))

/* Set by VktPlugin_Create before the host can call Initialize. Say and the panel functions all
   depend on it. */
static const IPluginHost* g_host;
/* Both tables are filled once in Initialize; CreatePanel and Paint call through them later. */
static PluginPanelUiApi g_ui;
static PluginDrawApi g_draw;
/* g_icon holds the address of these pixels, so they need static storage. Initialize colours them
   before it registers anything that uses the icon. */
static uint32_t g_iconPixels[16 * 16];
static const PluginImage g_icon = {sizeof(PluginImage), 16, 16, g_iconPixels};
/* RegisterRibbonTab gets the address of this slot, and the button's descriptor reads it
   afterwards. The tab therefore has to be registered before the button. */
static int32_t g_tabSlot = -1;

static void Say(const char16_t* text) { g_host->Log(g_host, text); }

static void OnCommand(int64_t entryId) {
    (void)entryId;
    Say(SAMPLE_NAME u" command ran");
}

/* Shared by the ribbon button and the menu item. Each passes its own log line as user data, so no
   lookup by id is needed. */
static void OnInvoke(int64_t entryId, void* userData, PluginPageObject* page) {
    (void)entryId;
    (void)page;
    Say((const char16_t*)userData);
}

static void Paint(PluginWindow* window, PluginPainter* painter, void* userData) {
    (void)window;
    (void)userData;
    /* Left, top, right, bottom: 192 wide and 40 high, starting below the drop-down, which ends at
       72. */
    const PluginRect badge = {8, 80, 200, 120};
    /* Drawing works only between begin and end, and begin ties the table to this painter. Later
       shapes lie on top, so the badge comes before its text. */
    g_draw.begin(painter);
    g_draw.roundRect(0, &badge, 12.0f, 2.0f, 0xFF2E7D32u, 1, 0xFFC8E6C9u);
    g_draw.text(0, u"Drawn by the plugin", &badge, 1, 0, 0, 0, 0, 0xFF1B5E20u, 0, 10.0f, PELCARO_FONT_BOLD);
    g_draw.line(0, 0xFF1B5E20u, 2.0f, 8, 130, 200, 130);
    g_draw.end();
}

/* The controls go straight onto the host's parent window and that window is returned, so the
   plugin has no window of its own to destroy. */
static PluginWindow* CreatePanel(PluginWindow* parent, int64_t entryId, void* userData) {
    (void)entryId;
    (void)userData;
    const PluginControlDesc button = {
        sizeof(PluginControlDesc), PELCARO_CONTROL_PUSH_BUTTON, u"Count pages", 101, 0, -1, PELCARO_CONTROL_PRIMARY};
    /* The blank choice is dropped and the others are trimmed, which leaves "All pages" and
       "Current page"; selection 1 is therefore "Current page". */
    const PluginControlDesc choice = {
        sizeof(PluginControlDesc), PELCARO_CONTROL_DROP_DOWN, 0, 102, u" All pages ; ;Current page", 1, 0};
    const PluginRect buttonRect = {8, 8, 160, 36};
    const PluginRect choiceRect = {8, 44, 160, 72};
    g_ui.createControl(parent, &button, &buttonRect);
    g_ui.createControl(parent, &choice, &choiceRect);
    /* No user data is needed, as Paint reaches the drawing table through g_draw. */
    g_host->GetHostServices(g_host)->SetPanelPainter(parent, Paint, 0);
    return parent;
}

static void DestroyPanel(PluginWindow* window, int64_t entryId, void* userData) {
    (void)entryId;
    (void)userData;
    /* Takes the callback away first, so that the window no longer calls Paint once the panel is
       given up. */
    g_host->GetHostServices(g_host)->SetPanelPainter(window, 0, 0);
    Say(SAMPLE_NAME u" panel destroyed");
}

static void Initialize(IVktPlugin* plugin, const IPluginHost* host) {
    (void)plugin;
    const PluginHostServices* services = host->GetHostServices(host);
    /* The sizes must be set before the fill calls: the host fills a table only when its size is
       the one it expects, and these statics start at 0. */
    g_ui.size = sizeof g_ui;
    g_draw.size = sizeof g_draw;
    services->FillPanelUiApi(&g_ui);
    services->FillDrawApi(&g_draw);
    for (int i = 0; i < 16 * 16; ++i)
        g_iconPixels[i] = 0xFF2E7D32u;

    const PluginCommandDesc command = {sizeof command, SAMPLE_NAME u" command", PELCARO_SURFACE_COMMAND, OnCommand, 0};
    host->RegisterEntry(host, &command);
    const PluginRibbonTabDesc tab = {sizeof tab, "sample-tab", u"Sample", &g_icon, 0, &g_tabSlot};
    services->RegisterRibbonTab(host, &tab);
    const PluginRibbonButtonDesc button = {sizeof button,
                                           "sample-button",
                                           u"Say hello",
                                           &g_icon,
                                           0,
                                           g_tabSlot,
                                           (void*)(SAMPLE_NAME u" ribbon button pressed"),
                                           OnInvoke};
    services->RegisterRibbonButton(host, &button);
    const PluginMenuItemDesc item = {sizeof item,
                                     "sample-menu",
                                     u"Sample: note this page",
                                     PELCARO_MENU_DOCUMENT_VIEW,
                                     (void*)(SAMPLE_NAME u" menu item chosen"),
                                     OnInvoke};
    services->RegisterContextMenuItem(host, &item);
    const PluginNavPanelDesc panel = {sizeof panel, "sample-panel", &g_icon, 0, u"Sample panel", 0,
                                      CreatePanel,  DestroyPanel};
    services->RegisterNavPanel(host, &panel);
    Say(SAMPLE_NAME u" initialised");
}

/* Destroy receives only the plugin, so the host comes from g_host, which has to be still valid
   here. */
static void Destroy(IVktPlugin* plugin) {
    const PluginHostServices* services = g_host->GetHostServices(g_host);
    (void)plugin;
    /* The host asks its main window while the plugin is destroyed: tests look at the
     * registry then. */
    g_host->GetMainWindow(g_host);
    /* The button is withdrawn before the tab that holds it, the reverse of how they were
       registered. */
    services->UnregisterRibbonButton(g_host, "sample-button");
    services->UnregisterRibbonTab(g_host, "sample-tab");
    services->UnregisterContextMenuItem(g_host, "sample-menu");
    Say(SAMPLE_NAME u" destroyed");
}

static IVktPlugin g_plugin = {Initialize, Destroy, 0};

/* Can be asked before any plugin object exists: this and the build signature are constants and do
   not use g_host. */
EXPORT int32_t VktPlugin_GetApiVersion(void) { return SAMPLE_ABI; }
EXPORT const char16_t* VktPlugin_GetBuildSignature(void) { return SAMPLE_SIGNATURE; }
/* Every call returns the same static object and replaces g_host. Nothing is allocated, so Destroy
   has no memory to free. */
EXPORT IVktPlugin* VktPlugin_Create(const IPluginHost* host) {
    g_host = host;
    return &g_plugin;
}
