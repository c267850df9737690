/* Mesh access shared by Layout and Modeler: four-character codes, vertex map and polygon
   type codes, and the mesh info record (one layer's points, polygons and vertex maps). */
#ifndef LWHOST_MESHES_H
#define LWHOST_MESHES_H

#include "lwhost/types.h"

/* Vertex map types. */
#define LWVMAP_PICK LWID_('P', 'I', 'C', 'K')
#define LWVMAP_WGHT LWID_('W', 'G', 'H', 'T')
#define LWVMAP_MNVW LWID_('M', 'N', 'V', 'W')
#define LWVMAP_TXUV LWID_('T', 'X', 'U', 'V')
#define LWVMAP_MORF LWID_('M', 'O', 'R', 'F')
#define LWVMAP_SPOT LWID_('S', 'P', 'O', 'T')
#define LWVMAP_RGB LWID_('R', 'G', 'B', ' ')
#define LWVMAP_RGBA LWID_('R', 'G', 'B', 'A')

/* Polygon types; skelegons are BONE polygons of two points (base, tip). */
#define LWPOLTYPE_FACE LWID_('F', 'A', 'C', 'E')
#define LWPOLTYPE_CURV LWID_('C', 'U', 'R', 'V')
#define LWPOLTYPE_PTCH LWID_('P', 'T', 'C', 'H')
#define LWPOLTYPE_MBAL LWID_('M', 'B', 'A', 'L')
#define LWPOLTYPE_BONE LWID_('B', 'O', 'N', 'E')

/* Polygon tag types. */
#define LWPTAG_SURF LWID_('S', 'U', 'R', 'F')
#define LWPTAG_PART LWID_('P', 'A', 'R', 'T')
#define LWPTAG_SMGP LWID_('S', 'M', 'G', 'P')
#define LWPTAG_BONE LWID_('B', 'O', 'N', 'E')   /* skelegon name */
#define LWPTAG_BNUP LWID_('B', 'N', 'U', 'P')   /* skelegon up vector */

/* Scan callbacks: return 0 to go on, anything else stops the scan and is returned.
   (Pointer-sized results: the host's 64-bit interface.) */
typedef size_t LWPntScanFunc(void *data, LWPntID pnt);
typedef size_t LWPolScanFunc(void *data, LWPolID pol);

/* Polygon flags (polFlags). */
enum { EDPF_CCEND = 1 << 2, EDPF_CCSTART = 1 << 3 };

/* One layer of an object. The id is the record: every function takes the record itself.
   Point and polygon ids stay valid as long as the record. The record is the one of
   "Scene Objects 4" and displacement handlers of version 4; the earlier services
   ("Scene Objects 3", "LW Object Info 3") fill the entries up to pntVPGet. */
struct st_LWMeshInfo {
    void *priv;                                                             /* host data */
    void (*destroy)(LWMeshInfoID info);                                     /* frees a copy the caller owns */
    int (*numPoints)(LWMeshInfoID info);
    int (*numPolygons)(LWMeshInfoID info);
    size_t (*scanPoints)(LWMeshInfoID info, LWPntScanFunc *fn, void *data); /* in file order */
    size_t (*scanPolys)(LWMeshInfoID info, LWPolScanFunc *fn, void *data);  /* in file order */
    void (*pntBasePos)(LWMeshInfoID info, LWPntID pnt, LWFVector pos);
    void (*pntOtherPos)(LWMeshInfoID info, LWPntID pnt, LWFVector pos);     /* after displacement */
    /* Vertex maps: look one up by type and name (null when no such map exists), select it
       for the gets (returns its dimension). */
    void *(*pntVLookup)(LWMeshInfoID info, LWID type, const char *name);
    int (*pntVSelect)(LWMeshInfoID info, void *vmap);
    /* Point value of the selected map: 1 and the values when the point has one, else 0. */
    int (*pntVGet)(LWMeshInfoID info, LWPntID pnt, float *vector);
    LWID (*polType)(LWMeshInfoID info, LWPolID pol);                        /* LWPOLTYPE_* */
    int (*polSize)(LWMeshInfoID info, LWPolID pol);                         /* number of vertices */
    LWPntID (*polVertex)(LWMeshInfoID info, LWPolID pol, int vertex);       /* 0-based; null past the end */
    const char *(*polTag)(LWMeshInfoID info, LWPolID pol, LWID tagType);    /* LWPTAG_*; null when untagged */
    /* Polygon-specific value of a polygon's vertex in the selected map: 1 and the values
       when the map holds one for that point of that polygon, else 0 (no fallback). */
    int (*pntVPGet)(LWMeshInfoID info, LWPntID pnt, LWPolID pol, float *vector);
    unsigned int (*polFlags)(LWMeshInfoID info, LWPolID pol);               /* EDPF_* */
    /* As pntVGet and pntVPGet, for the map given (a pntVLookup result) instead of the selected one. */
    int (*pntVIDGet)(LWMeshInfoID info, LWPntID pnt, float *vector, void *vmap);
    int (*pntVPIDGet)(LWMeshInfoID info, LWPntID pnt, LWPolID pol, float *vector, void *vmap);
};
typedef struct st_LWMeshInfo LWMeshInfo;

#endif
