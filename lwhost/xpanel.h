/* Form panels: "LWXPanel", a panel built from a table of controls, each addressed by its id.

   Usage:
       enum { ID_RES = 1, ID_WRAP, ID_BG, ID_TYPE, ID_FILE, ID_SAVEAS, ID_GENERATE };
       static const char *const kTypes[] = {"LW_BMP24(.bmp)", "PNG(.png)", 0};
       const LWXPanelControl kForm[] = {
           {ID_RES, "Image resolution", XPK_INTEGER, 0, 1, 8192, 0},
           {ID_WRAP, "Wrap drawing", XPK_BOOL},
           {ID_BG, "Background", XPK_COLOR},
           {ID_TYPE, "Image type", XPK_POPUP, kTypes},
           {ID_FILE, "Filename", XPK_INFO},
           {ID_SAVEAS, "Save as", XPK_BUTTON, 0, 0, 0, onSaveAs},
           {ID_GENERATE, "Generate", XPK_BUTTON, 0, 0, 0, onGenerate},
       };
       auto *xp = static_cast<LWXPanelFuncs *>(global(LWXPANELFUNCS_GLOBAL, GFUSE_TRANSIENT));
       LWXPanelID form = xp->create("UV Drafter Options", kForm, 7, &state);
       xp->setInt(form, ID_RES, 256);
       double black[3] = {0, 0, 0};
       xp->setVec(form, ID_BG, black);
       int ok = xp->post(form);      // 1 OK, 0 Cancel; buttons run their callbacks meanwhile
       int res = xp->getInt(form, ID_RES);
       xp->destroy(form);

   Values by kind: XPK_INTEGER, XPK_CHOICE, XPK_POPUP (the chosen index) and XPK_BOOL (0 or 1)
   hold an int; XPK_FLOAT a double; XPK_COLOR (components 0..1) and XPK_VECTOR three doubles;
   XPK_STRING and XPK_INFO text. getInt and getFloat read any numeric kind; asking a control of
   another kind, or an unknown id, yields 0, an empty text or a zero vector. */
#ifndef LWHOST_XPANEL_H
#define LWHOST_XPANEL_H

#include "lwhost/types.h"

#define LWXPANELFUNCS_GLOBAL "LWXPanel"
#define LWXPANELS_VERSION 1

typedef struct st_LWXPanel *LWXPanelID;

/* Control kinds. */
enum {
    XPK_INTEGER = 1,  /* whole number; min..max is the range shown, the server validates */
    XPK_FLOAT = 2,
    XPK_STRING = 3,   /* editable text */
    XPK_INFO = 4,     /* read-only text: the server sets it, the user cannot */
    XPK_CHOICE = 5,   /* one of `items`, shown as a row of buttons */
    XPK_POPUP = 6,    /* one of `items`, shown as a pop-up menu */
    XPK_BOOL = 7,     /* check box */
    XPK_COLOR = 8,    /* colour: red, green, blue in 0..1 */
    XPK_VECTOR = 9,   /* three numbers */
    XPK_BUTTON = 10   /* runs `button` when pressed */
};

/* A button was pressed, or (change event) the user changed the value of control `cid`. */
typedef void (*LWXPanelButtonFunc)(LWXPanelID panel, unsigned int cid, void *userData);
typedef void (*LWXPanelChangeFunc)(LWXPanelID panel, unsigned int cid, void *userData);

/* One row of a form's control table. */
typedef struct st_LWXPanelControl {
    unsigned int cid;             /* nonzero, unique within the form */
    const char *label;            /* what the user sees and the scripted user names */
    int kind;                     /* XPK_* */
    const char *const *items;     /* choice and popup entries, null-terminated; copied at create */
    int minValue, maxValue;       /* integer range when minValue < maxValue */
    LWXPanelButtonFunc button;    /* XPK_BUTTON */
} LWXPanelControl;

typedef struct st_LWXPanelFuncs {
    int version;  /* LWXPANELS_VERSION */
    /* A form from `count` rows; null when a row has a zero or repeated id or an unknown kind.
       userData is handed to every callback of the form. */
    LWXPanelID (*create)(const char *title, const LWXPanelControl *controls, int count, void *userData);
    void (*destroy)(LWXPanelID panel);
    /* Modal: returns 1 for OK, 0 for Cancel, after running the buttons the user pressed. */
    int (*post)(LWXPanelID panel);
    /* Non-modal: shows the form and returns 1 at once; close() hides it. */
    int (*open)(LWXPanelID panel);
    void (*close)(LWXPanelID panel);

    int (*getInt)(LWXPanelID panel, unsigned int cid);
    void (*setInt)(LWXPanelID panel, unsigned int cid, int value);
    double (*getFloat)(LWXPanelID panel, unsigned int cid);
    void (*setFloat)(LWXPanelID panel, unsigned int cid, double value);
    void (*getVec)(LWXPanelID panel, unsigned int cid, double out[3]);
    void (*setVec)(LWXPanelID panel, unsigned int cid, const double value[3]);
    void (*getText)(LWXPanelID panel, unsigned int cid, char *buf, int bufLen);  /* always NUL-terminated */
    void (*setText)(LWXPanelID panel, unsigned int cid, const char *text);

    /* Replaces the entries of a choice or popup (null-terminated, copied); the chosen index is
       kept when still valid, else 0. */
    void (*setItems)(LWXPanelID panel, unsigned int cid, const char *const *items);
    void (*ghost)(LWXPanelID panel, unsigned int cid, int ghosted);
    void (*setChangeEvent)(LWXPanelID panel, LWXPanelChangeFunc event);
} LWXPanelFuncs;

#endif
