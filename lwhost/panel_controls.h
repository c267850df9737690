/* Short forms over "LWPanelServices" (lwhost/panels.h): one call to add each common control
   with its settings filled in, and typed reads and writes of a control's value and attributes.
   Each checks its record and handle, so a refused control (null) is harmless to pass on. */
#ifndef LWHOST_PANEL_CONTROLS_H
#define LWHOST_PANEL_CONTROLS_H

#include "lwhost/panels.h"

#include <string.h>

/* ---- Adding controls ---- */

/* Adds a control of the named type with the given settings; null when refused. */
static inline LWControl *lwpanAdd(const LWPanelFuncs *pf, LWPanelID panel, const char *type, LWPanControlDesc *desc,
                                  const char *label) {
    if (!pf || !pf->addControl || !panel) return 0;
    return pf->addControl(panel, (char *)type, desc, (char *)(label ? label : ""));
}

static inline LWControl *lwpanAddTyped(const LWPanelFuncs *pf, LWPanelID panel, const char *type, LWType valueType,
                                       const char *label) {
    LWPanControlDesc d;
    memset(&d, 0, sizeof d);
    d.type = valueType;
    return lwpanAdd(pf, panel, type, &d, label);
}

/* Text fields, widthChars characters wide: LWPANCTL_EDIT, _INFO, _LOAD, _SAVE, _FILE, _DIR. */
static inline LWControl *lwpanAddString(const LWPanelFuncs *pf, LWPanelID panel, const char *type, const char *label,
                                        int widthChars) {
    LWPanControlDesc d;
    memset(&d, 0, sizeof d);
    d.string.type = LWT_STRING;
    d.string.width = widthChars;
    return lwpanAdd(pf, panel, type, &d, label);
}

static inline LWControl *lwpanAddEdit(const LWPanelFuncs *pf, LWPanelID panel, const char *label, int widthChars) {
    return lwpanAddString(pf, panel, LWPANCTL_EDIT, label, widthChars);
}

static inline LWControl *lwpanAddInt(const LWPanelFuncs *pf, LWPanelID panel, const char *label) {
    return lwpanAddTyped(pf, panel, LWPANCTL_NUM, LWT_INTEGER, label);
}

static inline LWControl *lwpanAddFloat(const LWPanelFuncs *pf, LWPanelID panel, const char *label) {
    return lwpanAddTyped(pf, panel, LWPANCTL_FLOAT, LWT_FLOAT, label);
}

static inline LWControl *lwpanAddFVec(const LWPanelFuncs *pf, LWPanelID panel, const char *label) {
    return lwpanAddTyped(pf, panel, LWPANCTL_FVEC, LWT_VFLOAT, label);
}

/* A check box (LWPANCTL_BOOL) or a toggling text button (LWPANCTL_BOOLBUTTON). */
static inline LWControl *lwpanAddBool(const LWPanelFuncs *pf, LWPanelID panel, const char *type, const char *label) {
    return lwpanAddTyped(pf, panel, type, LWT_BOOLEAN, label);
}

/* A push button; widthPixels 0 for the host's own width. */
static inline LWControl *lwpanAddButton(const LWPanelFuncs *pf, LWPanelID panel, const char *label, int widthPixels) {
    LWPanControlDesc d;
    memset(&d, 0, sizeof d);
    if (widthPixels > 0) {
        d.area.type = LWT_AREA;
        d.area.width = widthPixels;
    } else {
        d.type = LWT_INTEGER;
    }
    return lwpanAdd(pf, panel, LWPANCTL_BUTTON, &d, label);
}

/* Choices from a null-terminated list: LWPANCTL_CHOICE (layout MX_HCHOICE or MX_VCHOICE) or
   LWPANCTL_POPUP (layout: its width, 0 for the host's). */
static inline LWControl *lwpanAddChoice(const LWPanelFuncs *pf, LWPanelID panel, const char *type, const char *label,
                                        const char *const *items, int layout) {
    LWPanControlDesc d;
    memset(&d, 0, sizeof d);
    d.choice.type = LWT_CHOICE;
    d.choice.items = (const char **)items;
    d.choice.vertical = layout;
    return lwpanAdd(pf, panel, type, &d, label);
}

/* Lines of fixed text, null-terminated. */
static inline LWControl *lwpanAddText(const LWPanelFuncs *pf, LWPanelID panel, const char *label,
                                      const char *const *lines) {
    LWPanControlDesc d;
    memset(&d, 0, sizeof d);
    d.text.type = LWT_TEXT;
    d.text.text = (const char **)lines;
    return lwpanAdd(pf, panel, LWPANCTL_TEXT, &d, label);
}

static inline LWControl *lwpanAddSlider(const LWPanelFuncs *pf, LWPanelID panel, const char *label, int width, int min,
                                        int max) {
    LWPanControlDesc d;
    memset(&d, 0, sizeof d);
    d.range.type = LWT_RANGE;
    d.range.width = width;
    d.range.min = min;
    d.range.max = max;
    return lwpanAdd(pf, panel, LWPANCTL_SLIDER, &d, label);
}

/* A popup of the scene's items of one type (LWI_OBJECT, ...); global is the module's GlobalFunc. */
static inline LWControl *lwpanAddItemList(const LWPanelFuncs *pf, LWPanelID panel, const char *label,
                                          GlobalFunc *global, int itemType, int width) {
    LWPanControlDesc d;
    memset(&d, 0, sizeof d);
    d.lwitem.type = LWT_LWITEM;
    d.lwitem.global = (void *)global;
    d.lwitem.itemType = itemType;
    d.lwitem.width = width;
    return lwpanAdd(pf, panel, LWPANCTL_ITEM, &d, label);
}

/* Popups and lists whose entries come from callbacks; the callbacks receive the control's
   user data, so set it (lwctlSetEvent or lwctlSetUserData) before the panel opens. */
static inline LWControl *lwpanAddCustomPopup(const LWPanelFuncs *pf, LWPanelID panel, const char *label, int width,
                                             char *(*nameFn)(void *, int), int (*countFn)(void *)) {
    LWPanControlDesc d;
    memset(&d, 0, sizeof d);
    d.popup.type = LWT_POPUP;
    d.popup.width = width;
    d.popup.nameFn = nameFn;
    d.popup.countFn = countFn;
    return lwpanAdd(pf, panel, LWPANCTL_CUSTPOPUP, &d, label);
}

static inline LWControl *lwpanAddListBox(const LWPanelFuncs *pf, LWPanelID panel, const char *label, int width,
                                         int visibleRows, char *(*nameFn)(void *, int), int (*countFn)(void *)) {
    LWPanControlDesc d;
    memset(&d, 0, sizeof d);
    d.listbox.type = LWT_POPUP;
    d.listbox.width = width;
    d.listbox.visItems = visibleRows;
    d.listbox.nameFn = nameFn;
    d.listbox.countFn = countFn;
    return lwpanAdd(pf, panel, LWPANCTL_LISTBOX, &d, label);
}

static inline LWControl *lwpanAddMultiList(const LWPanelFuncs *pf, LWPanelID panel, const char *label, int width,
                                           int visibleRows, char *(*nameFn)(void *, int, int), int (*countFn)(void *),
                                           int (*colWidth)(void *, int)) {
    LWPanControlDesc d;
    memset(&d, 0, sizeof d);
    d.multiList.type = LWT_MLIST;
    d.multiList.width = width;
    d.multiList.visItems = visibleRows;
    d.multiList.nameFn = nameFn;
    d.multiList.countFn = countFn;
    d.multiList.colWidth = colWidth;
    return lwpanAdd(pf, panel, LWPANCTL_MULTILIST, &d, label);
}

/* ---- Control values and attributes ---- */

static inline void lwctlGetValue(LWControl *ctl, cTag tag, LWValue *v) {
    if (ctl && ctl->get) ctl->get(ctl, tag, v);
}
static inline void lwctlSetValue(LWControl *ctl, cTag tag, LWValue *v) {
    if (ctl && ctl->set) ctl->set(ctl, tag, v);
}

static inline int lwctlGetIntTag(LWControl *ctl, cTag tag) {
    LWValue v;
    memset(&v, 0, sizeof v);
    v.type = LWT_INTEGER;
    lwctlGetValue(ctl, tag, &v);
    return v.intv.value;
}
static inline void lwctlSetIntTag(LWControl *ctl, cTag tag, int value) {
    LWValue v;
    memset(&v, 0, sizeof v);
    v.intv.type = LWT_INTEGER;
    v.intv.value = value;
    lwctlSetValue(ctl, tag, &v);
}
static inline void *lwctlGetPointerTag(LWControl *ctl, cTag tag) {
    LWValue v;
    memset(&v, 0, sizeof v);
    v.type = LWT_POINTER;
    lwctlGetValue(ctl, tag, &v);
    return v.ptr.ptr;
}
static inline void lwctlSetPointerTag(LWControl *ctl, cTag tag, void *ptr) {
    LWValue v;
    memset(&v, 0, sizeof v);
    v.ptr.type = LWT_POINTER;
    v.ptr.ptr = ptr;
    lwctlSetValue(ctl, tag, &v);
}

/* Ints: numbers, bools, choice indices, slider positions, list rows (-1: none). */
static inline int lwctlGetInt(LWControl *ctl) { return lwctlGetIntTag(ctl, CTL_VALUE); }
static inline void lwctlSetInt(LWControl *ctl, int value) { lwctlSetIntTag(ctl, CTL_VALUE, value); }

static inline double lwctlGetFloat(LWControl *ctl) {
    LWValue v;
    memset(&v, 0, sizeof v);
    v.type = LWT_FLOAT;
    lwctlGetValue(ctl, CTL_VALUE, &v);
    return v.flt.value;
}
static inline void lwctlSetFloat(LWControl *ctl, double value) {
    LWValue v;
    memset(&v, 0, sizeof v);
    v.flt.type = LWT_FLOAT;
    v.flt.value = value;
    lwctlSetValue(ctl, CTL_VALUE, &v);
}

/* Text into buf (always terminated when bufLen > 0). */
static inline void lwctlGetText(LWControl *ctl, char *buf, int bufLen) {
    LWValue v;
    if (!buf || bufLen <= 0) return;
    buf[0] = '\0';
    memset(&v, 0, sizeof v);
    v.str.type = LWT_STRING;
    v.str.buf = buf;
    v.str.bufLen = bufLen;
    lwctlGetValue(ctl, CTL_VALUE, &v);
    buf[bufLen - 1] = '\0';
}
static inline void lwctlSetText(LWControl *ctl, const char *text) {
    LWValue v;
    memset(&v, 0, sizeof v);
    v.str.type = LWT_STRING;
    v.str.buf = (char *)(text ? text : "");
    v.str.bufLen = (int)strlen(v.str.buf) + 1;
    lwctlSetValue(ctl, CTL_VALUE, &v);
}

static inline void lwctlGetFVec(LWControl *ctl, double out[3]) {
    LWValue v;
    memset(&v, 0, sizeof v);
    v.type = LWT_VFLOAT;
    lwctlGetValue(ctl, CTL_VALUE, &v);
    out[0] = v.fvec.val[0];
    out[1] = v.fvec.val[1];
    out[2] = v.fvec.val[2];
}
static inline void lwctlSetFVec(LWControl *ctl, const double value[3]) {
    LWValue v;
    memset(&v, 0, sizeof v);
    v.fvec.type = LWT_VFLOAT;
    v.fvec.val[0] = value[0];
    v.fvec.val[1] = value[1];
    v.fvec.val[2] = value[2];
    lwctlSetValue(ctl, CTL_VALUE, &v);
}

/* The item an item list shows (LWITEM_NULL: none). */
static inline LWItemID lwctlGetItem(LWControl *ctl) { return (LWItemID)lwctlGetPointerTag(ctl, CTL_VALUE); }
static inline void lwctlSetItem(LWControl *ctl, LWItemID item) { lwctlSetPointerTag(ctl, CTL_VALUE, (void *)item); }

static inline void lwctlMove(LWControl *ctl, int x, int y) {
    lwctlSetIntTag(ctl, CTL_X, x);
    lwctlSetIntTag(ctl, CTL_Y, y);
}

static inline void lwctlSetUserData(LWControl *ctl, void *data) { lwctlSetPointerTag(ctl, CTL_USERDATA, data); }

/* The hook the host calls when the user changes the control, with its user data. */
static inline void lwctlSetEvent(LWControl *ctl, LWCtlEventHook event, void *data) {
    lwctlSetPointerTag(ctl, CTL_USERDATA, data);
    lwctlSetPointerTag(ctl, CTL_USEREVENT, (void *)event);
}

/* Ghosted controls show but take no input; unghosting draws them live again. */
static inline void lwctlGhost(LWControl *ctl, int ghosted) {
    if (ctl && ctl->draw) ctl->draw(ctl, ghosted ? DR_GHOST : DR_RENDER);
}
static inline void lwctlRedraw(LWControl *ctl) {
    if (ctl && ctl->draw) ctl->draw(ctl, DR_REFRESH);
}

/* ---- Panels ---- */

static inline int lwpanGetInt(const LWPanelFuncs *pf, LWPanelID panel, pTag tag) {
    int value = 0;
    if (pf && pf->get && panel) pf->get(panel, tag, &value);
    return value;
}
static inline void lwpanSetInt(const LWPanelFuncs *pf, LWPanelID panel, pTag tag, int value) {
    if (pf && pf->set && panel) pf->set(panel, tag, &value);
}
/* Hooks and user data are handed over as the pointer itself. */
static inline void lwpanSetPointer(const LWPanelFuncs *pf, LWPanelID panel, pTag tag, void *ptr) {
    if (pf && pf->set && panel) pf->set(panel, tag, ptr);
}

static inline void lwpanSetSize(const LWPanelFuncs *pf, LWPanelID panel, int width, int height) {
    lwpanSetInt(pf, panel, PAN_W, width);
    lwpanSetInt(pf, panel, PAN_H, height);
}

static inline void lwpanSetUserData(const LWPanelFuncs *pf, LWPanelID panel, void *data) {
    lwpanSetPointer(pf, panel, PAN_USERDATA, data);
}
static inline void lwpanSetCloseHook(const LWPanelFuncs *pf, LWPanelID panel, LWPanHook hook) {
    lwpanSetPointer(pf, panel, PAN_USERCLOSE, (void *)hook);
}
static inline void lwpanSetDrawHook(const LWPanelFuncs *pf, LWPanelID panel, LWPanDrawHook hook) {
    lwpanSetPointer(pf, panel, PAN_USERDRAW, (void *)hook);
}
static inline void lwpanSetKeyHook(const LWPanelFuncs *pf, LWPanelID panel, LWPanKeyHook hook) {
    lwpanSetPointer(pf, panel, PAN_USERKEYS, (void *)hook);
}

/* Opens blocking with Continue and Cancel; 1 when the user chose Continue. */
static inline int lwpanRunModal(const LWPanelFuncs *pf, LWPanelID panel) {
    return pf && pf->open && panel ? pf->open(panel, PANF_BLOCKING | PANF_CANCEL) : 0;
}

/* Draws a line of text in the panel's normal colour (inside its draw hook). */
static inline void lwpanDrawText(const LWPanelFuncs *pf, LWPanelID panel, const char *text, int x, int y) {
    if (pf && pf->drawFuncs && pf->drawFuncs->drawText && panel)
        pf->drawFuncs->drawText(panel, (char *)text, LWP_NORMAL, x, y);
}

#endif
