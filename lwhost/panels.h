/* Panel services: "LWPanelServices", panels and their controls. */
#ifndef LWHOST_PANELS_H
#define LWHOST_PANELS_H

#include "lwhost/types.h"

#define LWPANELFUNCS_GLOBAL "LWPanelServices"

typedef struct st_LWPanel *LWPanelID;
typedef struct st_LWControl *LWControlID;

/* Control kinds, by the names a server passes to addControl. */
#define EDIT_CTL "EditControl"
#define FLOAT_CTL "FloatControl"
#define NUM_CTL "NumControl"
#define BOOL_CTL "BoolControl"
#define BOOLBUTTON_CTL "BoolButtonControl"
#define BUTTON_CTL "ButtonControl"
#define CHOICE_CTL "ChoiceControl"
#define POPUP_CTL "PopupControl"
#define CUSTPOPUP_CTL "CustomPopupControl"
#define TEXT_CTL "TextControl"
#define SLIDER_CTL "SliderControl"
#define LWLIST_CTL "LWListControl"
#define MULTILIST_CTL "MultiListBoxControl"
#define LISTBOX_CTL "ListBoxControl"
#define LOAD_CTL "LoadControl"
#define SAVE_CTL "SaveControl"
#define INFO_CTL "InfoControl"
#define FVEC_CTL "FVecControl"

/* Settings of a control; each kind reads the fields it needs and ignores the rest. */
typedef struct st_LWPanControlDesc {
    int width;                      /* characters (edits) or pixels */
    int visibleRows;                /* list boxes; text lines of a TextControl */
    const char *const *items;       /* choice, popup and text lines, null-terminated */
    int vertical;                   /* choice: stacked buttons */
    int itemType;                   /* LWListControl: LWI_OBJECT, LWI_LIGHT, ... */
    int minValue, maxValue;         /* slider range */
    int (*count)(void *userData);                         /* custom popup and list boxes */
    const char *(*name)(void *userData, int index);
    void *userData;
    /* Multi-column list boxes: the width of column `column` (0 after the last column) and the
       text of a cell (row -1: the column's heading). Without them a list has one column, `name`. */
    int (*columnWidth)(void *userData, int column);
    const char *(*cellName)(void *userData, int row, int column);
} LWPanControlDesc;

/* Panel open flags. */
enum {
    PANF_BLOCKING = 1 << 0,   /* modal: returns when the user closes the panel */
    PANF_CANCEL = 1 << 1,     /* show OK and Cancel */
    PANF_FRAME = 1 << 2,
    PANF_MOUSETRAP = 1 << 3,
    PANF_NOBUTT = 1 << 4      /* no buttons at all */
};

typedef void (*LWControlEvent)(LWControlID ctl, void *userData);
typedef void (*LWPanelEvent)(LWPanelID panel, void *userData);
typedef void (*LWPanelKeyEvent)(LWPanelID panel, void *userData, int key);  /* key: its character, or LWKEY_* */

/* Keys other than characters, as a panel's key event receives them. */
enum { LWKEY_UP = 0x1001, LWKEY_DOWN = 0x1002, LWKEY_LEFT = 0x1003, LWKEY_RIGHT = 0x1004 };

typedef struct st_LWPanelFuncs {
    int version;
    LWPanelID (*create)(const char *title, void *userData);
    void (*destroy)(LWPanelID panel);
    /* Blocking open returns 1 for OK and 0 for Cancel; a non-blocking open returns 1. */
    int (*open)(LWPanelID panel, int flags);
    void (*close)(LWPanelID panel);
    int (*isOpen)(LWPanelID panel);
    void (*setSize)(LWPanelID panel, int width, int height);
    void (*setCloseEvent)(LWPanelID panel, LWPanelEvent event, void *userData);

    /* Controls: kind is one of the *_CTL names; null when the kind is unknown. */
    LWControlID (*addControl)(LWPanelID panel, const char *kind, const LWPanControlDesc *desc,
                              const char *label);
    void (*moveControl)(LWControlID ctl, int x, int y);
    void (*ghost)(LWControlID ctl, int ghosted);
    void (*setEvent)(LWControlID ctl, LWControlEvent event, void *userData);
    void (*redraw)(LWControlID ctl);

    /* Values. Edits, loads, saves and infos hold text; numbers, bools, choices, popups,
       sliders and single-selection lists an int (the chosen index); floats a double;
       FVecControl three doubles; LWListControl an item. */
    int (*getInt)(LWControlID ctl);
    void (*setInt)(LWControlID ctl, int value);
    double (*getFloat)(LWControlID ctl);
    void (*setFloat)(LWControlID ctl, double value);
    void (*getText)(LWControlID ctl, char *buf, int bufLen);   /* always NUL-terminated */
    void (*setText)(LWControlID ctl, const char *text);
    void (*getVec)(LWControlID ctl, double out[3]);
    void (*setVec)(LWControlID ctl, const double value[3]);
    LWItemID (*getItem)(LWControlID ctl);
    void (*setItem)(LWControlID ctl, LWItemID item);
    /* Multi-selection lists: whether row `index` is selected, and setting it. */
    int (*isSelected)(LWControlID ctl, int index);
    void (*select)(LWControlID ctl, int index, int selected);

    /* Keys pressed while the panel has the focus (a panel that takes all keys). */
    void (*setKeyEvent)(LWPanelID panel, LWPanelKeyEvent event, void *userData);
    /* The panel's own drawing: the draw event runs when the panel opens and on draw(); inside it
       drawText puts a line of text at (x, y). */
    void (*setDrawEvent)(LWPanelID panel, LWPanelEvent event, void *userData);
    void (*draw)(LWPanelID panel);
    void (*drawText)(LWPanelID panel, const char *text, int x, int y);
} LWPanelFuncs;

#endif
