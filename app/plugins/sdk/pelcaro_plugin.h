/* The interface between Pelcaro and an in-process plugin: a shared library (.so) that the
 * program loads at start when its signed package passed every check.
 *
 * Everything that crosses the boundary is plain C: records with a size field first, and
 * tables of function pointers whose first argument is the table's owner. No C++ object
 * layout crosses it, and plugins do not link Qt: windows, controls and painters are opaque
 * handles that only the host creates. A painter handle is valid only inside the paint
 * callback it was passed to.
 *
 * A plugin exports three functions with C linkage:
 *   int32_t VktPlugin_GetApiVersion(void);              must return PELCARO_PLUGIN_ABI_VERSION
 *   const char16_t* VktPlugin_GetBuildSignature(void);  must equal the host's, letter case included
 *   IVktPlugin* VktPlugin_Create(const IPluginHost* host);
 * The host calls Initialize once after Create, and Destroy once at exit, after it removed
 * every entry the plugin registered while it initialised. The host never frees the plugin
 * object. A plugin's own libraries are found only through $ORIGIN.
 *
 * Texts: titles are UTF-16 (char16_t), keys are UTF-8. Entry ids cross as int64_t.
 * Every host function runs on the user-interface thread and must be called on it. */
#ifndef PELCARO_PLUGIN_H
#define PELCARO_PLUGIN_H

#include <stdint.h>
#ifdef __cplusplus
#include <cstddef>
#else
#include <stddef.h>
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define PELCARO_PLUGIN_ABI_VERSION 9
#define PELCARO_PLUGIN_BUILD_SIGNATURE u"gcc12|cxx11abi-x86_64|qt6.4|intl"

/* Entry surfaces. */
#define PELCARO_SURFACE_COMMAND 1
#define PELCARO_SURFACE_NAV_PANEL 2
#define PELCARO_SURFACE_RIBBON_BUTTON 3
#define PELCARO_SURFACE_RIBBON_TAB 4
#define PELCARO_SURFACE_CONTEXT_MENU_ITEM 5

/* Context-menu contexts: which of the program's menus shows an item. */
#define PELCARO_MENU_MAIN 1
#define PELCARO_MENU_DOCUMENT_VIEW 2
#define PELCARO_MENU_PAGE_THUMBNAILS 3
#define PELCARO_MENU_RECENT_FILES 6
#define PELCARO_MENU_HOME_PAGE 7

/* Ribbon tab slots of the built-in tabs; plugin tabs get slots from 100 on. */
#define PELCARO_TAB_VIEW 0
#define PELCARO_TAB_EDIT 1
#define PELCARO_TAB_ANNOTATE 2
#define PELCARO_TAB_CONVERT 3
#define PELCARO_TAB_PAGE 4
#define PELCARO_TAB_PROTECT 5
#define PELCARO_TAB_TOOLS 6

typedef struct IPluginHost IPluginHost;
typedef struct PluginWindow PluginWindow;         /* a window or control the host made */
typedef struct PluginPainter PluginPainter;       /* valid inside a paint callback only */
typedef struct PluginPageObject PluginPageObject; /* the current page of the active document */

/* An image: width x height pixels of premultiplied 32-bit ARGB, rows top first. The
 * plugin keeps the record and its pixels alive while its entry is registered. */
typedef struct PluginImage {
    uint32_t size; /* sizeof(PluginImage) */
    int32_t width;
    int32_t height;
    const uint32_t* pixels;
} PluginImage;

typedef struct PluginRect {
    int32_t left, top, right, bottom;
} PluginRect;

typedef void (*PluginCommandFn)(int64_t entryId);
typedef PluginWindow* (*PluginPanelCreateFn)(PluginWindow* parent, int64_t entryId, void* userData);
typedef void (*PluginPanelDestroyFn)(PluginWindow* window, int64_t entryId, void* userData);
typedef void (*PluginInvokeFn)(int64_t entryId, void* userData, PluginPageObject* context);
typedef void (*PluginPaintFn)(PluginWindow* window, PluginPainter* painter, void* userData);

/* A plain command, registered through IPluginHost.RegisterEntry. */
typedef struct PluginCommandDesc {
    uint32_t size; /* 40 */
    const char16_t* title;
    int32_t surface; /* PELCARO_SURFACE_COMMAND */
    PluginCommandFn callback;
    void* userData;
} PluginCommandDesc;

typedef struct PluginNavPanelDesc {
    uint32_t size; /* 64 */
    const char* key;
    const PluginImage* image;
    const PluginImage* selectedImage; /* may be null */
    const char16_t* title;
    void* userData;
    PluginPanelCreateFn create;
    PluginPanelDestroyFn destroy;
} PluginNavPanelDesc;

typedef struct PluginRibbonButtonDesc {
    uint32_t size; /* 64 */
    const char* key;
    const char16_t* title;
    const PluginImage* image;
    const PluginImage* selectedImage; /* may be null */
    int32_t tabSlot;                  /* 0 to 6 for a built-in tab, or a slot a tab registration gave */
    void* userData;
    PluginInvokeFn invoke;
} PluginRibbonButtonDesc;

typedef struct PluginRibbonTabDesc {
    uint32_t size; /* 48 */
    const char* key;
    const char16_t* title;
    const PluginImage* image;
    const PluginImage* selectedImage; /* may be null */
    int32_t* slotOut;                 /* may be null; receives the new tab's slot */
} PluginRibbonTabDesc;

typedef struct PluginMenuItemDesc {
    uint32_t size; /* 48 */
    const char* key;
    const char16_t* title;
    int32_t context; /* one of PELCARO_MENU_*; 1 or more */
    void* userData;
    PluginInvokeFn invoke;
} PluginMenuItemDesc;

/* Controls of the program's kit, made on a plugin panel. */
#define PELCARO_CONTROL_PUSH_BUTTON 0
#define PELCARO_CONTROL_CHECK_BOX 1
#define PELCARO_CONTROL_RADIO_BUTTON 2
#define PELCARO_CONTROL_EDIT 3
#define PELCARO_CONTROL_DROP_DOWN 4
#define PELCARO_CONTROL_PRIMARY 1u  /* push button in the primary style */
#define PELCARO_CONTROL_DISABLED 2u /* starts disabled */

typedef struct PluginControlDesc {
    uint32_t size; /* 40 */
    int32_t kind;
    const char16_t* text; /* kinds 0 to 3; null is empty */
    int32_t controlId;
    const char16_t* items;    /* drop-down: items separated by ";" */
    int32_t initialSelection; /* drop-down: selected when 0 or more */
    uint32_t flags;
} PluginControlDesc;

typedef struct PluginPanelUiApi {
    uint32_t size; /* 104 */
    PluginWindow* (*createControl)(PluginWindow* parent, const PluginControlDesc* desc, const PluginRect* rect);
    int32_t (*destroyControl)(PluginWindow* window);
    int32_t (*setText)(PluginWindow* window, const char16_t* text);
    int32_t (*getText)(PluginWindow* window, char16_t* buffer, int32_t capacity);
    int32_t (*enable)(PluginWindow* window, int32_t enable);
    int32_t (*move)(PluginWindow* window, const PluginRect* rect);
    void (*addItem)(PluginWindow* window, const char16_t* text);
    int32_t (*getSelection)(PluginWindow* window);
    void (*setSelection)(PluginWindow* window, int32_t index);
    int32_t (*getCheck)(PluginWindow* window);
    void (*setCheck)(PluginWindow* window, int32_t state);
    void (*addToGroup)(PluginWindow* a, PluginWindow* b);
} PluginPanelUiApi;

/* Font style bits of the text operation. */
#define PELCARO_FONT_BOLD 1
#define PELCARO_FONT_ITALIC 2
#define PELCARO_FONT_UNDERLINE 4
#define PELCARO_FONT_STRIKEOUT 8

typedef struct PluginDrawApi {
    uint32_t size; /* 56 */
    void (*begin)(PluginPainter* painter);
    void (*end)(void);
    void (*roundRect)(PluginPainter* unused, const PluginRect* rect, float cornerDiameter, float penWidth,
                      uint32_t penArgb, int32_t fill, uint32_t fillArgb);
    void (*ellipse)(PluginPainter* unused, const PluginRect* rect, float penWidth, uint32_t penArgb, int32_t fill,
                    uint32_t fillArgb);
    void (*line)(PluginPainter* unused, uint32_t argb, float width, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void (*text)(PluginPainter* unused, const char16_t* text, const PluginRect* rect, int32_t centre, int32_t ellipsis,
                 int32_t noWrap, int32_t right, int32_t top, uint32_t argb, const char16_t* fontFamily, float fontSize,
                 int32_t fontStyle);
} PluginDrawApi;

/* The host services a plugin reaches through IPluginHost.GetHostServices. Each register
 * operation returns the new entry id, or -1 when refused; each unregister returns 1 when a
 * live entry with the key was removed, else 0. The two Fill operations fill a table whose
 * size field holds the table's size and leave any other table untouched. */
typedef struct PluginHostServices {
    uint32_t size; /* sizeof(PluginHostServices) */
    int32_t (*RegisterNavPanel)(const IPluginHost* host, const PluginNavPanelDesc* desc);
    int32_t (*UnregisterNavPanel)(const IPluginHost* host, const char* key);
    int32_t (*RegisterRibbonButton)(const IPluginHost* host, const PluginRibbonButtonDesc* desc);
    int32_t (*UnregisterRibbonButton)(const IPluginHost* host, const char* key);
    int32_t (*RegisterRibbonTab)(const IPluginHost* host, const PluginRibbonTabDesc* desc);
    int32_t (*UnregisterRibbonTab)(const IPluginHost* host, const char* key);
    int32_t (*RegisterContextMenuItem)(const IPluginHost* host, const PluginMenuItemDesc* desc);
    int32_t (*UnregisterContextMenuItem)(const IPluginHost* host, const char* key);
    PluginPanelUiApi* (*FillPanelUiApi)(PluginPanelUiApi* table);
    PluginDrawApi* (*FillDrawApi)(PluginDrawApi* table);
    /* Has the host call paint whenever the window (a panel the host passed to a create
     * callback) repaints; null paint stops it. */
    void (*SetPanelPainter)(PluginWindow* window, PluginPaintFn paint, void* userData);
} PluginHostServices;

struct IPluginHost {
    uint32_t size;     /* sizeof(IPluginHost) */
    void* hostContext; /* the host's own; plugins leave it alone */
    int32_t (*GetApiVersion)(const IPluginHost* host);
    /* The program's version "a.b.c.dddd", cut to capacity - 1 characters. */
    void (*GetHostVersion)(const IPluginHost* host, char16_t* buffer, int32_t capacity);
    const char16_t* (*GetEdition)(const IPluginHost* host);
    PluginWindow* (*GetMainWindow)(const IPluginHost* host);
    const PluginHostServices* (*GetHostServices)(const IPluginHost* host);
    /* The new entry id (above 0), or 0 or below when refused. */
    int32_t (*RegisterEntry)(const IPluginHost* host, const PluginCommandDesc* desc);
    void (*UnregisterEntry)(const IPluginHost* host, int32_t entryId);
    /* Writes "[plugin] " and the text (empty for null) to the plugin log. */
    int32_t (*Log)(const IPluginHost* host, const char16_t* text);
};

typedef struct IVktPlugin IVktPlugin;
struct IVktPlugin {
    void (*Initialize)(IVktPlugin* plugin, const IPluginHost* host);
    void (*Destroy)(IVktPlugin* plugin);
    void* pluginData; /* the plugin's own */
};

#ifdef __cplusplus
}  // extern "C"
#define PELCARO_STATIC_ASSERT static_assert
#else
#define PELCARO_STATIC_ASSERT _Static_assert
#endif

#if defined(__x86_64__)
PELCARO_STATIC_ASSERT(sizeof(PluginCommandDesc) == 40, "entry descriptor");
PELCARO_STATIC_ASSERT(sizeof(PluginRibbonTabDesc) == 48, "ribbon tab descriptor");
PELCARO_STATIC_ASSERT(sizeof(PluginMenuItemDesc) == 48, "menu item descriptor");
PELCARO_STATIC_ASSERT(sizeof(PluginNavPanelDesc) == 64, "navigation panel descriptor");
PELCARO_STATIC_ASSERT(sizeof(PluginRibbonButtonDesc) == 64, "ribbon button descriptor");
PELCARO_STATIC_ASSERT(sizeof(PluginControlDesc) == 40, "control descriptor");
PELCARO_STATIC_ASSERT(sizeof(PluginPanelUiApi) == 104, "panel table");
PELCARO_STATIC_ASSERT(sizeof(PluginDrawApi) == 56, "drawing table");
#endif

#endif /* PELCARO_PLUGIN_H */
