/*
 * Holds what plugins register and turns ids, keys and command numbers back into entries whose
 * callbacks it calls. The Register methods check a descriptor, build a PluginEntry and hand it to
 * Append, which gives it an id and a place at the end of entries_. Readers such as menus ask for
 * the n-th live entry through IndexOfNthIn and get a command number made from its position;
 * OnEntryCommand and InvokeMenuCommand subtract the base again to find the entry. Removal goes
 * through Free, which blanks the element in place.
 */
#include "plugins/runtime/PluginEntryRegistry.h"

namespace plugins {

namespace {

bool HasText(const char16_t* text) { return text && text[0] != u'\0'; }
bool HasText(const char* text) { return text && text[0] != '\0'; }

template <typename Desc>
bool HasSize(const Desc* desc) {
    // An exact match, so a descriptor laid out for another struct size is refused. Callers test
    // this first in their conditions: the fields after it are read only once the pointer and the
    // size hold.
    return desc && desc->size == sizeof(Desc);
}

// The fields every keyed entry has.
PluginEntry KeyedEntry(EntrySurface surface, const char* key, const char16_t* title, const PluginImage* image,
                       const PluginImage* selectedImage, void* userData) {
    PluginEntry entry;
    entry.surface = surface;
    // Key and title are copied, and the key must not be null here, which callers have checked with
    // HasText. The images and userData are kept as bare pointers, so what they point to must
    // outlive the entry.
    entry.key = key;
    entry.title = title;
    entry.image = image;
    entry.selectedImage = selectedImage;
    entry.userData = userData;
    return entry;
}

}  // namespace

PluginEntryRegistry& PluginEntryRegistry::Instance() {
    static PluginEntryRegistry registry;
    return registry;
}

int32_t PluginEntryRegistry::Append(PluginEntry entry) {
    // Holes count too: after 100 registrations nothing more is accepted, even if some were
    // removed. An id is used up only on success, so ids run from 1 to 100 and ribbon button
    // commands stay within 35001 to 35100, below the tab commands at 35150.
    if (entries_.size() >= kMaxPluginEntries)
        return -1;
    entry.id = nextId_++;
    entries_.push_back(std::move(entry));
    return entries_.back().id;
}

int32_t PluginEntryRegistry::RegisterCommand(const PluginCommandDesc* desc) {
    // Commands have no key, so two with the same title may coexist and they can be removed by id
    // only.
    if (!HasSize(desc) || !HasText(desc->title) || desc->surface != PELCARO_SURFACE_COMMAND || !desc->callback)
        return -1;
    PluginEntry entry;
    entry.surface = EntrySurface::Command;
    entry.title = desc->title;
    entry.command = desc->callback;
    entry.commandUserData = desc->userData;
    return Append(std::move(entry));
}

int32_t PluginEntryRegistry::RegisterNavPanel(const PluginNavPanelDesc* desc) {
    // A key has to be unique among the live entries of its own surface. The same key may be used
    // on another surface, or again after its entry was removed; it then gets a new id and
    // position.
    if (!HasSize(desc) || !HasText(desc->key) || !HasText(desc->title) || !desc->create || !desc->destroy ||
        !desc->image || FindByKey(desc->key, EntrySurface::NavPanel, true) >= 0)
        return -1;
    PluginEntry entry =
        KeyedEntry(EntrySurface::NavPanel, desc->key, desc->title, desc->image, desc->selectedImage, desc->userData);
    entry.createPanel = desc->create;
    entry.destroyPanel = desc->destroy;
    return Append(std::move(entry));
}

int32_t PluginEntryRegistry::RegisterRibbonButton(const PluginRibbonButtonDesc* desc) {
    // A negative slot is refused because IndexOfNthIn reads a negative filter as no filter, so
    // such a button could not be found by its slot.
    if (!HasSize(desc) || !HasText(desc->key) || !HasText(desc->title) || !desc->invoke || !desc->image ||
        desc->tabSlot < 0 || FindByKey(desc->key, EntrySurface::RibbonButton, true) >= 0)
        return -1;
    PluginEntry entry = KeyedEntry(EntrySurface::RibbonButton, desc->key, desc->title, desc->image, desc->selectedImage,
                                   desc->userData);
    entry.tabSlot = desc->tabSlot;
    entry.invoke = desc->invoke;
    return Append(std::move(entry));
}

int32_t PluginEntryRegistry::RegisterRibbonTab(const PluginRibbonTabDesc* desc) {
    if (!HasSize(desc) || !HasText(desc->key) || !HasText(desc->title) || !desc->image ||
        FindByKey(desc->key, EntrySurface::RibbonTab, true) >= 0 ||
        CountEntries(EntrySurface::RibbonTab) >= kMaxPluginTabs)
        return -1;
    PluginEntry entry =
        KeyedEntry(EntrySurface::RibbonTab, desc->key, desc->title, desc->image, desc->selectedImage, nullptr);
    // The slot number moves on only after Append succeeds, so a refused tab uses none up. The
    // first tab gets 100 and the second 101; removing the first does not free 100 for a later tab,
    // and buttons still holding that slot cannot land on it.
    entry.tabSlot = nextTabSlot_;
    const int32_t id = Append(std::move(entry));
    if (id < 0)
        return -1;
    if (desc->slotOut)
        *desc->slotOut = nextTabSlot_;
    ++nextTabSlot_;
    return id;
}

int32_t PluginEntryRegistry::RegisterContextMenuItem(const PluginMenuItemDesc* desc) {
    // Contexts start at 1, as 0 is the value of an entry that is no menu item. Menu items carry no
    // image.
    if (!HasSize(desc) || !HasText(desc->key) || !HasText(desc->title) || !desc->invoke || desc->context < 1 ||
        FindByKey(desc->key, EntrySurface::MenuItem, true) >= 0)
        return -1;
    PluginEntry entry = KeyedEntry(EntrySurface::MenuItem, desc->key, desc->title, nullptr, nullptr, desc->userData);
    entry.context = desc->context;
    entry.invoke = desc->invoke;
    return Append(std::move(entry));
}

// Surface, key, title, tab slot and context stay as they were. That is why FindByKey can still
// find a removed entry when liveOnly is false, and GetMenuCommandContext still answers for a
// removed item.
void PluginEntryRegistry::Free(PluginEntry& entry) {
    entry.id = 0;
    entry.command = nullptr;
    entry.commandUserData = nullptr;
    entry.createPanel = nullptr;
    entry.destroyPanel = nullptr;
    entry.invoke = nullptr;
    entry.userData = nullptr;
    entry.image = nullptr;
    entry.selectedImage = nullptr;
    entry.panelWindows.clear();
}

// Has to run before Free, which would clear both the destroy callback and the id that is passed to
// it. If a callback leads to RemovePanelWindow, that finds an empty list and does nothing.
void PluginEntryRegistry::DestroyPanelWindows(PluginEntry& entry) {
    // The list is taken first: the plugin's callback must not find it half walked.
    const std::vector<PluginWindow*> windows = std::move(entry.panelWindows);
    entry.panelWindows.clear();
    if (entry.destroyPanel) {
        for (PluginWindow* window : windows)
            entry.destroyPanel(window, entry.id, entry.userData);
    }
}

// The pointer leads into entries_, so it must not be kept across an Append, which may move the
// elements.
PluginEntry* PluginEntryRegistry::Live(int32_t id) {
    // Removed entries have id 0; without this test a search for 0 would return the first hole as a
    // live entry.
    if (id <= 0)
        return nullptr;
    for (PluginEntry& entry : entries_) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

// An unknown or already removed id is ignored. Ids are not reused, so a stale one cannot hit a
// later entry.
void PluginEntryRegistry::UnregisterById(int32_t id) {
    if (PluginEntry* entry = Live(id))
        Free(*entry);
}

int PluginEntryRegistry::UnregisterByKey(const char* key, EntrySurface surface) {
    const int position = FindByKey(key, surface, true);
    if (position < 0)
        return 0;
    PluginEntry& entry = entries_[static_cast<size_t>(position)];
    if (surface == EntrySurface::NavPanel)
        DestroyPanelWindows(entry);
    Free(entry);
    return 1;
}

void PluginEntryRegistry::DestroyAllNavPanels() {
    for (PluginEntry& entry : entries_) {
        if (entry.IsLive() && entry.surface == EntrySurface::NavPanel) {
            DestroyPanelWindows(entry);
            Free(entry);
        }
    }
}

int PluginEntryRegistry::CountEntries(EntrySurface surface) const {
    int count = 0;
    for (const PluginEntry& entry : entries_)
        count += entry.IsLive() && entry.surface == surface ? 1 : 0;
    return count;
}

// Asks for rank 0, 1, 2 and so on until one is missing; the rank that fails is the count.
int PluginEntryRegistry::CountRibbonButtons(int32_t tabSlot) const {
    int count = 0;
    while (IndexOfNthIn(EntrySurface::RibbonButton, tabSlot, count) >= 0)
        ++count;
    return count;
}

int PluginEntryRegistry::CountContextMenuItems(int32_t context) const {
    int count = 0;
    while (IndexOfNthIn(EntrySurface::MenuItem, context, count) >= 0)
        ++count;
    return count;
}

int PluginEntryRegistry::IndexOfNthIn(EntrySurface surface, int32_t filter, int n) const {
    if (n < 0)
        return -1;
    for (size_t position = 0; position < entries_.size(); ++position) {
        const PluginEntry& entry = entries_[position];
        if (!entry.IsLive() || entry.surface != surface)
            continue;
        if (filter >= 0) {
            // Surfaces with neither slot nor context compare the filter with itself, so any filter
            // lets them through.
            const int32_t value = surface == EntrySurface::RibbonButton ? entry.tabSlot
                                  : surface == EntrySurface::MenuItem   ? entry.context
                                                                        : filter;
            if (value != filter)
                continue;
        }
        // Counts n down over the matches. With matches at positions 1, 4 and 6 and n = 2, the
        // first two lower n to 0 and the third returns 6.
        if (n-- == 0)
            return static_cast<int>(position);
    }
    return -1;
}

int PluginEntryRegistry::FindByKey(const char* key, EntrySurface surface, bool liveOnly) const {
    // Also keeps an empty key from matching the commands, whose key is empty.
    if (!HasText(key))
        return -1;
    for (size_t position = 0; position < entries_.size(); ++position) {
        const PluginEntry& entry = entries_[position];
        if (entry.surface == surface && (!liveOnly || entry.IsLive()) && entry.key == key)
            return static_cast<int>(position);
    }
    return -1;
}

const PluginEntry* PluginEntryRegistry::At(int position) const {
    // Callers rely on this for unchecked values: RibbonTabSlot passes on the -1 of a failed
    // search, and the menu methods pass a command minus its base, which may be negative.
    if (position < 0 || static_cast<size_t>(position) >= entries_.size())
        return nullptr;
    return &entries_[static_cast<size_t>(position)];
}

int PluginEntryRegistry::GetCommandId(EntrySurface surface, int n) const {
    const int position = IndexOfNth(surface, n);
    // An entry at position 3 gets 34903. No entry has command 0, so 0 can mean none.
    return position < 0 ? 0 : kFirstEntryCommand + position;
}

int PluginEntryRegistry::GetMenuCommandId(int32_t context, int n) const {
    const int position = IndexOfNthIn(EntrySurface::MenuItem, context, n);
    return position < 0 ? 0 : kFirstMenuItemCommand + position;
}

const PluginEntry* PluginEntryRegistry::GetNavPanelByCommand(int command) const {
    if (command < kFirstEntryCommand || command >= kFirstEntryCommand + static_cast<int>(kMaxPluginEntries))
        return nullptr;
    const PluginEntry* entry = At(command - kFirstEntryCommand);
    return entry && entry->IsLive() && entry->surface == EntrySurface::NavPanel ? entry : nullptr;
}

bool PluginEntryRegistry::GetMenuCommandContext(int command, int32_t* context) const {
    const PluginEntry* entry = At(command - kFirstMenuItemCommand);
    if (command < kFirstMenuItemCommand || !entry || entry->surface != EntrySurface::MenuItem)
        return false;
    if (context)
        *context = entry->context;
    return true;
}

int32_t PluginEntryRegistry::RibbonTabSlot(int n) const {
    const PluginEntry* entry = At(IndexOfNth(EntrySurface::RibbonTab, n));
    return entry ? entry->tabSlot : -1;
}

bool PluginEntryRegistry::OnEntryCommand(int command, EntrySurface surface) {
    if (command < kFirstEntryCommand || command >= kFirstEntryCommand + static_cast<int>(kMaxPluginEntries))
        return false;
    const PluginEntry* entry = At(command - kFirstEntryCommand);
    // Only RegisterCommand sets this callback, so for another surface the number is claimed but
    // nothing is called.
    if (entry && entry->IsLive() && entry->surface == surface && entry->command)
        entry->command(entry->id);
    return true;
}

bool PluginEntryRegistry::InvokeMenuCommand(int command, PluginPageObject* context) {
    if (!GetMenuCommandContext(command, nullptr))
        return false;
    // Not null here, since GetMenuCommandContext has just found an entry at this position. A
    // removed item still claims its command, without a call.
    const PluginEntry* entry = At(command - kFirstMenuItemCommand);
    if (entry->IsLive() && entry->invoke)
        entry->invoke(entry->id, entry->userData, context);
    return true;
}

bool PluginEntryRegistry::InvokeEntryById(int64_t id, PluginPageObject* context) {
    // Checked before narrowing: 4294967297 cut to 32 bits would be 1 and would invoke the wrong
    // entry.
    if (id <= 0 || id > INT32_MAX)
        return false;
    const PluginEntry* entry = Live(static_cast<int32_t>(id));
    if (!entry || (entry->surface != EntrySurface::RibbonButton && entry->surface != EntrySurface::MenuItem))
        return false;
    if (entry->invoke)
        entry->invoke(entry->id, entry->userData, context);
    return true;
}

void PluginEntryRegistry::AddPanelWindow(int32_t id, PluginWindow* window) {
    if (PluginEntry* entry = Live(id); entry && window)
        entry->panelWindows.push_back(window);
}

void PluginEntryRegistry::RemovePanelWindow(int32_t id, PluginWindow* window) {
    PluginEntry* entry = Live(id);
    if (!entry || !window)
        return;
    for (auto it = entry->panelWindows.begin(); it != entry->panelWindows.end(); ++it) {
        if (*it == window) {
            // Removes one occurrence and returns at once, because erase invalidates the iterator.
            entry->panelWindows.erase(it);
            return;
        }
    }
}

}  // namespace plugins
