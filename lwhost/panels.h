/* Panel services, "LWPanelServices", as the host's panels plug-in publishes them (panels API 20):
   a panel is made with create, filled with addControl (a control type by its name and a
   settings union), opened blocking or not, and read and written through attribute tags: the
   panel's through get/set of the functions record, a control's through the get/set entries of
   its own LWControl record. Values travel in the LWValue union, tagged by LWT_* type.
   lwhost/panel_controls.h offers the short forms modules use. */
#ifndef LWHOST_PANELS_H
#define LWHOST_PANELS_H

#include "lwhost/module.h"
#include "lwhost/types.h"

#define LWPANELFUNCS_GLOBAL "LWPanelServices"
#define PANEL_SERVICES_NAME "LWPanelServices"
#define LWPANELS_API_VERSION 20

typedef void *LWPanelID;
typedef void *LWControlID; /* the control's own LWControl record */

/* A key as a panel's key hook receives it: a character, or one of LWDK_* below. */
typedef unsigned short LWDualKey;

/* ---- Values ---- */

typedef int LWType;

/* The type tags of values and of control settings. */
#define LWT_NULL 0
#define LWT_STRING 1
#define LWT_INTEGER 2
#define LWT_FLOAT 3
#define LWT_DISTANCE 4
#define LWT_VINT 5
#define LWT_VFLOAT 6
#define LWT_VDIST 7
#define LWT_BOOLEAN 8
#define LWT_CHOICE 9
#define LWT_SURFACE 10
#define LWT_FONT 11
#define LWT_TEXT 12
#define LWT_LAYERS 13
#define LWT_CUSTOM 14
#define LWT_RANGE 15
#define LWT_LWITEM 16
#define LWT_PERCENT 17
#define LWT_POPUP 18
#define LWT_AREA 19
#define LWT_XPANEL 20
#define LWT_TREE 21
#define LWT_MLIST 22
#define LWT_POINTER 23
#define LWT__LAST LWT_POINTER

/* Text: get copies into buf (at most bufLen bytes, terminated); set reads buf. */
typedef struct st_LWValString {
    LWType type;
    char *buf;
    int bufLen;
} LWValString;

typedef struct st_LWValInt {
    LWType type;
    int value;
    int defVal;
} LWValInt;

typedef struct st_LWValFloat {
    LWType type;
    double value;
    double defVal;
} LWValFloat;

typedef struct st_LWValIVector {
    LWType type;
    int val[3];
    int defVal;
} LWValIVector;

typedef struct st_LWValFVector {
    LWType type;
    double val[3];
    double defVal;
} LWValFVector;

typedef struct st_LWValCustom {
    LWType type;
    int val[4];
} LWValCustom;

/* A pointer: callbacks, user data, and the item an item list holds. */
typedef struct st_LWValPointer {
    LWType type;
    void *ptr;
} LWValPointer;

typedef union un_LWValue {
    LWType type;
    LWValString str;
    LWValInt intv;
    LWValFloat flt;
    LWValIVector ivec;
    LWValFVector fvec;
    LWValPointer ptr;
    LWValCustom cust;
} LWValue;

/* ---- Control settings, one member per family of control types ---- */

typedef struct st_LWPanStringDesc {
    LWType type;
    int width; /* characters */
} LWPanStringDesc;

typedef struct st_LWPanChoiceDesc {
    LWType type;
    const char **items; /* null-terminated */
    int vertical;       /* MX_HCHOICE or MX_VCHOICE; a popup's width */
} LWPanChoiceDesc;

typedef struct st_LWPanTextDesc {
    LWType type;
    const char **text; /* lines, null-terminated */
} LWPanTextDesc;

typedef struct st_LWPanRangeDesc {
    LWType type;
    int width;
    int min;
    int max;
} LWPanRangeDesc;

typedef struct st_LWPanAreaDesc {
    LWType type;
    int width;
    int height;
} LWPanAreaDesc;

typedef struct st_LWPanLWItemDesc {
    LWType type;
    void *global;  /* the module's GlobalFunc */
    int itemType;  /* LWI_OBJECT, LWI_LIGHT, ... */
    char **list;
    int count;
    int width;
} LWPanLWItemDesc;

/* Entry callbacks receive the control's user data (CTL_USERDATA). */
typedef struct st_LWPanPopupDesc {
    LWType type;
    int width;
    int (*countFn)(void *data);
    char *(*nameFn)(void *data, int index);
} LWPanPopupDesc;

typedef struct st_LWPanListBoxDesc {
    LWType type;
    int width;    /* pixels */
    int visItems; /* rows shown */
    int top;      /* first row shown */
    int (*countFn)(void *data);
    char *(*nameFn)(void *data, int index);
} LWPanListBoxDesc;

/* Columns: colWidth gives each column's pixel width, 0 after the last (at most 8); nameFn
   gives a cell, row -1 the column's heading. */
typedef struct st_LWPanMultiListBoxDesc {
    LWType type;
    int width;
    int visItems;
    int top;
    int (*countFn)(void *data);
    char *(*nameFn)(void *data, int row, int column);
    int (*colWidth)(void *data, int column);
} LWPanMultiListBoxDesc;

typedef struct st_LWPanXPanDesc {
    LWType type;
    int width, height;
    void *xpan;
} LWPanXPanDesc;

/* A tree: node null is the root. */
typedef struct st_LWPanTreeDesc {
    LWType type;
    int width, height;
    int (*countFn)(void *data, void *node);
    void *(*leafFn)(void *data, void *node, int index);
    char *(*infoFn)(void *data, void *node, int *nodeFlags);
    void (*moveFn)(void *data, void *node, void *parent, int index);
} LWPanTreeDesc;

typedef union un_LWPanControlDesc {
    LWType type;
    LWPanStringDesc string;
    LWPanChoiceDesc choice;
    LWPanTextDesc text;
    LWPanRangeDesc range;
    LWPanAreaDesc area;
    LWPanLWItemDesc lwitem;
    LWPanPopupDesc popup;
    LWPanListBoxDesc listbox;
    LWPanXPanDesc xpanel;
    LWPanTreeDesc tree;
    LWPanMultiListBoxDesc multiList;
} LWPanControlDesc;

typedef LWPanControlDesc ControlDesc;

/* ---- Attributes ---- */

/* Panel attributes for get/set of LWPanelFuncs. The value pointer points at an int for the
   geometry, flags, version and result; it is the pointer itself for the hooks and user data
   (set), and points at where to store it (get); a char * for the title. */
typedef enum {
    PAN_X, PAN_Y, PAN_W, PAN_H, PAN_MOUSEX, PAN_MOUSEY,
    PAN_FLAGS, PAN_USERDRAW, PAN_USERACTIVATE,
    PAN_USEROPEN, PAN_USERCLOSE, PAN_TITLE, PAN_USERDATA, PAN_USERKEYS,
    PAN_LWINSTANCE, PAN_MOUSEBUTTON, PAN_MOUSEMOVE, PAN_PANFUN, PAN_VERSION, PAN_RESULT,
    PAN_HOSTDISPLAY, PAN_USERKEYUPS, PAN_QUALIFIERS, PAN_TO_FRONT,
    PAN_MOUSEWHEEL
} pTag;

/* How a control or panel is drawn: DR_GHOST ghosts a control, DR_RENDER shows it live again,
   DR_ERASE hides it, DR_REFRESH repaints it as it is. */
typedef enum { DR_ERASE, DR_RENDER, DR_GHOST, DR_REFRESH } DrMode;

/* Control attributes for the get/set entries of LWControl, through an LWValue: ints in intv,
   pointers (hooks, user data, panel, functions) in ptr, the label in str, CTL_VALUE by the
   value's own type. */
typedef enum {
    CTL_X, CTL_Y, CTL_W, CTL_H, CTL_VALUE,
    CTL_HOTX, CTL_HOTY, CTL_HOTW, CTL_HOTH, CTL_LABELWIDTH,
    CTL_MOUSEX, CTL_MOUSEY,
    CTL_FLAGS, CTL_USERDRAW, CTL_USEREVENT, CTL_LABEL, CTL_USERDATA,
    CTL_PANEL, CTL_PANFUN,
    CTL_RANGEMIN, CTL_RANGEMAX,
    CTL_ACTIVATE,
    CTL_MOUSEBUTTON
} cTag;

typedef enum { CTL_MOUSELEFT = 1, CTL_MOUSECENTER, CTL_MOUSERIGHT } mBut;

/* Choice layouts (LWPanChoiceDesc.vertical). */
typedef enum { MX_HCHOICE, MX_VCHOICE, MX_POPUP } MxType;

/* ---- Hooks ---- */

/* Panel hooks receive the panel's user data (PAN_USERDATA; create's second argument). */
typedef void (*LWPanHook)(LWPanelID panel, void *data);
typedef int (*LWPanKeyHook)(LWPanelID panel, void *data, LWDualKey key);
typedef void (*LWPanMouseHook)(LWPanelID panel, void *data, int qualifiers, int x, int y);
typedef void (*LWPanDrawHook)(LWPanelID panel, void *data, DrMode mode);
/* Control hooks receive the control's user data (CTL_USERDATA). */
typedef void (*LWCtlDrawHook)(LWControlID ctl, void *data, DrMode mode);
typedef void (*LWCtlEventHook)(LWControlID ctl, void *data);

/* ---- Records ---- */

typedef struct st_display_Metrics {
    int width, height;
    int pixX, pixY;
    int maxColors, depth;
    int textHeight;
    int textAscent;
} display_Metrics;
typedef display_Metrics LWDisplayMetrics;

/* Drawing on a panel (inside its draw hook); colours are LWP_* or RGB_ values. */
typedef struct st_DrawFuncs {
    void (*drawPixel)(LWPanelID panel, int color, int x, int y);
    void (*drawRGBPixel)(LWPanelID panel, int r, int g, int b, int x, int y);
    void (*drawLine)(LWPanelID panel, int color, int x, int y, int x2, int y2);
    void (*drawBox)(LWPanelID panel, int color, int x, int y, int w, int h);
    void (*drawRGBBox)(LWPanelID panel, int r, int g, int b, int x, int y, int w, int h);
    void (*drawBorder)(LWPanelID panel, int indent, int x, int y, int w, int h);
    int (*textWidth)(LWPanelID panel, char *text);
    void (*drawText)(LWPanelID panel, char *text, int color, int x, int y);
    const LWDisplayMetrics *(*dispMetrics)(void);
} DrawFuncs;

/* Every control addControl makes is one of these; its own entries are called with the
   record itself as the LWControlID. */
typedef struct st_LWControl {
    void (*draw)(LWControlID ctl, DrMode mode);
    void (*get)(LWControlID ctl, cTag tag, LWValue *value);
    void (*set)(LWControlID ctl, cTag tag, LWValue *value);
    void *priv_data; /* the host's */
} LWControl;

typedef struct st_LWPanelFuncs {
    LWPanelID (*create)(char *title, void *data);
    void (*destroy)(LWPanelID panel);
    /* PANF_* flags. Blocking: returns 1 for OK (Continue), 0 for Cancel once the user closed
       it. Not blocking: returns at once, 1 when the panel opened. */
    int (*open)(LWPanelID panel, int flags);
    /* Works through the panel's pending input after a non-blocking open (EVNT_* flags). */
    int (*handle)(LWPanelID panel, int flags);
    void (*draw)(LWPanelID panel, DrMode mode);
    void (*close)(LWPanelID panel);
    void (*get)(LWPanelID panel, pTag tag, void *value);
    void (*set)(LWPanelID panel, pTag tag, void *value);
    /* type: one of the LWPANCTL_* names; null when the host has no such control. */
    LWControl *(*addControl)(LWPanelID panel, char *type, LWPanControlDesc *desc, char *label);
    LWControl *(*nextControl)(LWPanelID panel, LWControlID ctl); /* ctl null: the first */
    DrawFuncs *drawFuncs;
    void *user_data;       /* the module's own */
    GlobalFunc *globalFun; /* the module sets its GlobalFunc here (file requests use it) */
} LWPanelFuncs;

/* ---- Constants ---- */

/* Open flags. */
#define PANF_BLOCKING 1    /* open returns when the panel is closed */
#define PANF_CANCEL 2      /* Continue and Cancel, rather than Continue alone */
#define PANF_FRAME 4       /* the window system's title bar */
#define PANF_MOUSETRAP 8   /* mouse hooks are called */
#define PANF_PASSALLKEYS 16 /* Enter and Esc go to the key hook rather than closing */
#define PANF_ABORT 32      /* with PANF_CANCEL: Abort rather than Continue */
#define PANF_NOBUTT 64     /* no Continue or Cancel at all */
#define PANF_RESIZE 128    /* the user may resize the panel */

/* Control flags (CTL_FLAGS, read only). */
#define CTLF_DISABLE 0x100
#define CTLF_INVISIBLE 0x200
#define CTLF_GHOST CTLF_DISABLE

/* Item types beyond LWI_BONE, for item lists. */
#define LWI_IMAGE (LWI_BONE + 1)
#define LWI_ANY (LWI_IMAGE + 1)

/* Tree node flags. */
#define NODE_FLAG_EXPND 1
#define NODE_FLAG_WRITE 1024

/* handle() flags. */
#define EVNT_BLOCKING 1
#define EVNT_ALL 2

/* Input qualifiers of mouse hooks. */
#define IQ_CTRL 1
#define IQ_SHIFT 2
#define IQ_ALT 4
#define IQ_CONSTRAIN 8
#define IQ_ADJUST 16
#define MOUSE_LEFT 32
#define MOUSE_MID 64
#define MOUSE_RIGHT 96
#define MOUSE_DOWN 128

/* Keys other than characters. */
#define LWDK_CHAR(c) ((LWDualKey)(c))
#define LWDK_F1 ((LWDualKey)0x1001)
#define LWDK_F2 ((LWDualKey)0x1002)
#define LWDK_F3 ((LWDualKey)0x1003)
#define LWDK_F4 ((LWDualKey)0x1004)
#define LWDK_F5 ((LWDualKey)0x1005)
#define LWDK_F6 ((LWDualKey)0x1006)
#define LWDK_F7 ((LWDualKey)0x1007)
#define LWDK_F8 ((LWDualKey)0x1008)
#define LWDK_F9 ((LWDualKey)0x1009)
#define LWDK_F10 ((LWDualKey)0x100A)
#define LWDK_F11 ((LWDualKey)0x100B)
#define LWDK_F12 ((LWDualKey)0x100C)
#define LWDK_SC_LEFT ((LWDualKey)0x1010)
#define LWDK_SC_RIGHT ((LWDualKey)0x1011)
#define LWDK_SC_UP ((LWDualKey)0x1012)
#define LWDK_SC_DOWN ((LWDualKey)0x1013)
#define LWDK_DELETE ((LWDualKey)0x1020)
#define LWDK_HELP ((LWDualKey)0x1021)
#define LWDK_RETURN ((LWDualKey)0x1022)
#define LWDK_HOME ((LWDualKey)0x108F)
#define LWDK_END ((LWDualKey)0x1090)
#define LWDK_PAGEUP ((LWDualKey)0x1091)
#define LWDK_PAGEDOWN ((LWDualKey)0x1092)
#define LWDK_TOP_0 ((LWDualKey)0x1030) /* ...LWDK_TOP_9 at 0x1039 */
#define LWDK_PAD_0 ((LWDualKey)0x1040) /* ...LWDK_PAD_9 at 0x1049 */
#define LWDK_PAD_OPAREN ((LWDualKey)0x1050)
#define LWDK_PAD_CPAREN ((LWDualKey)0x1051)
#define LWDK_PAD_SLASH ((LWDualKey)0x1052)
#define LWDK_PAD_STAR ((LWDualKey)0x1053)
#define LWDK_PAD_DASH ((LWDualKey)0x1054)
#define LWDK_PAD_PLUS ((LWDualKey)0x1055)
#define LWDK_PAD_DECIMAL ((LWDualKey)0x1056)
#define LWDK_PAD_ENTER ((LWDualKey)0x1057)
#define LWDK_ALT ((LWDualKey)0x1060)
#define LWDK_SHIFT ((LWDualKey)0x1061)
#define LWDK_CTRL ((LWDualKey)0x1062)

/* Colours: a packed RGB_ value or one of the host's palette entries. */
#define RGB_(r, g, b) ((unsigned int)(((r) << 16) | ((b) << 8) | (g) | 0x1000000))
#define SYSTEM_Ic(i) (4136 + (i))
#define LWP_NONE SYSTEM_Ic(0)
#define LWP_INVERT SYSTEM_Ic(1)
#define LWP_BG SYSTEM_Ic(2)
#define LWP_NORMAL SYSTEM_Ic(3)
#define LWP_HEADLINE SYSTEM_Ic(4)
#define LWP_INFO_BG SYSTEM_Ic(5)
#define LWP_INFO_IMG SYSTEM_Ic(6)
#define LWP_INFO_DIS SYSTEM_Ic(7)
#define LWP_EDIT_BG SYSTEM_Ic(8)
#define LWP_EDIT_IMG SYSTEM_Ic(9)
#define LWP_EDIT_SEL SYSTEM_Ic(10)
#define LWP_EDIT_DIS SYSTEM_Ic(11)

/* ---- Control types: the names addControl takes ---- */
#define LWPANCTL_EDIT "EditControl"             /* LWT_STRING, string */
#define LWPANCTL_INFO "InfoControl"             /* read-only text, string */
#define LWPANCTL_FILE "FileControl"
#define LWPANCTL_FILEBUTTON "FileButtonControl"
#define LWPANCTL_LOAD "LoadControl"
#define LWPANCTL_LOADBUTTON "LoadButtonControl"
#define LWPANCTL_SAVE "SaveControl"
#define LWPANCTL_SAVEBUTTON "SaveButtonControl"
#define LWPANCTL_DIR "DirControl"
#define LWPANCTL_DIRBUTTON "DirButtonControl"
#define LWPANCTL_NUM "NumControl"               /* LWT_INTEGER */
#define LWPANCTL_NUMINFO "NumInfoControl"
#define LWPANCTL_FLOAT "FloatControl"           /* LWT_FLOAT or LWT_DISTANCE */
#define LWPANCTL_FLOATINFO "FloatInfoControl"
#define LWPANCTL_FVEC "FVecControl"             /* LWT_VFLOAT or LWT_VDIST */
#define LWPANCTL_FVECINFO "FVecInfoControl"
#define LWPANCTL_IVEC "VecControl"              /* LWT_VINT */
#define LWPANCTL_IVECINFO "VecInfoControl"
#define LWPANCTL_RGB "RGBControl"
#define LWPANCTL_MINIRGB "MiniRGBControl"
#define LWPANCTL_MINIHSV "MiniHSVControl"
#define LWPANCTL_RGBVEC "RGBVecControl"
#define LWPANCTL_BUTTON "ButtonControl"         /* LWT_INTEGER, or LWT_AREA with a width */
#define LWPANCTL_BOOL "BoolControl"             /* LWT_BOOLEAN */
#define LWPANCTL_BOOLBUTTON "BoolButtonControl"
#define LWPANCTL_CHOICE "ChoiceControl"         /* LWT_CHOICE, choice */
#define LWPANCTL_TABCHOICE "TabChoiceControl"
#define LWPANCTL_POPUP "PopupControl"
#define LWPANCTL_POPDOWN "PopDownControl"
#define LWPANCTL_CUSTPOPUP "CustomPopupControl" /* LWT_POPUP, popup */
#define LWPANCTL_LISTBOX "ListBoxControl"       /* LWT_POPUP, listbox */
#define LWPANCTL_MULTILIST "MultiListBoxControl" /* LWT_MLIST, multiList */
#define LWPANCTL_ITEM "LWListControl"           /* LWT_LWITEM, lwitem */
#define LWPANCTL_PICKITEM "LWPickListControl"
#define LWPANCTL_SLIDER "SliderControl"         /* LWT_RANGE, range */
#define LWPANCTL_VSLIDER "VSlideControl"
#define LWPANCTL_HSLIDER "HSlideControl"
#define LWPANCTL_UNBOUNDSLIDER "UnboundSlideControl"
#define LWPANCTL_MINISLIDER "MiniSliderControl"
#define LWPANCTL_PERCENT "PercentControl"
#define LWPANCTL_ANGLE "AngleControl"
#define LWPANCTL_MINIDISTANCE "MiniDistanceControl"
#define LWPANCTL_TEXT "TextControl"             /* LWT_TEXT, text */
#define LWPANCTL_AREA "AreaControl"             /* LWT_AREA, area */
#define LWPANCTL_OPENGL "OpenGLControl"
#define LWPANCTL_CANVAS "CanvasControl"
#define LWPANCTL_DRAGBUTTON "DragButtonControl"
#define LWPANCTL_DRAGAREA "DragAreaControl"
#define LWPANCTL_PALETTE "PaletteControl"
#define LWPANCTL_BORDER "BorderControl"
#define LWPANCTL_CHANNEL "ChannelControl"
#define LWPANCTL_XPANEL "XPanelControl"         /* LWT_XPANEL, xpanel */
#define LWPANCTL_TREE "TreeControl"             /* LWT_TREE, tree */

#endif
