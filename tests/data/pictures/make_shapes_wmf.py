# Writes shapes.wmf, the placeable Windows metafile the metafile tests read: python3 make_shapes_wmf.py shapes.wmf
# 2000 x 1000 units at 1000 an inch; a window, pens, brushes and a font made and selected, a rectangle, an
# ellipse with a clear brush, a triangle, "Hi" on its baseline, a line; the end record. With --more after
# the file name it writes the second fixture (more-records.wmf) instead: a rounded rectangle, a pie, two polygons in one
# record, centred text with a clip rectangle, a 2 x 1 bitmap stretched, and saved and restored clipping.
import struct, sys
recs=[]
def rec(func, *words, raw=b''):
    data=b''.join(struct.pack('<h' if w<0 else '<H', w) for w in words)+raw
    if len(data)%2: data+=b'\0'
    recs.append(struct.pack('<IH', 3+len(data)//2, func)+data)
def colour(r,g,b): return (r | g<<8, b)
# window: logical 0..2000 x 0..1000 (1000 units per inch -> 192 x 96 px)
rec(0x0103, 8)                      # SETMAPMODE anisotropic
rec(0x020B, 0, 0)                   # SETWINDOWORG y, x
rec(0x020C, 1000, 2000)             # SETWINDOWEXT y, x
rec(0x0102, 1)                      # SETBKMODE transparent
# object 0: red pen width 20
rec(0x02FA, 0, 20, 0, *colour(255,0,0))
# object 1: blue solid brush
rec(0x02FC, 0, *colour(0,0,255), 0)
# object 2: null brush
rec(0x02FC, 1, 0, 0, 0)
rec(0x012D, 0); rec(0x012D, 1)
rec(0x041B, 900, 900, 100, 100)     # RECTANGLE bottom right top left
rec(0x012D, 2)
rec(0x0418, 900, 1900, 100, 1100)   # ELLIPSE
# object 3: green brush -> polygon triangle
rec(0x02FC, 0, *colour(0,160,0), 0)
rec(0x012D, 3)
pts=[(1500,200),(1800,800),(1200,800)]
rec(0x0324, len(pts), *[c for p in pts for c in p])
# font object 4: height -200, Arial
face=b'Arial'+b'\0'*27
rec(0x02FB, (-200)&0xFFFF, 0, 0, 0, 700, raw=bytes([0,0,0,0,0,0,0,0])+face)
rec(0x012D, 4)
rec(0x0209, *colour(0,0,0))         # text colour black
rec(0x012E, 24)                     # TA_BASELINE
text=b'Hi'
rec(0x0521, len(text), raw=text+struct.pack('<hh', 980, 120))   # TEXTOUT (y, x after string)
rec(0x0214, 950, 1000); rec(0x0213, 950, 1900)   # MOVETO/LINETO y,x
rec(0x01F0, 3)
if len(sys.argv) > 2 and sys.argv[2] == '--more':
    recs.clear()
    rec(0x020B, 0, 0); rec(0x020C, 1000, 2000)
    rec(0x02FA, 0, 0, 0, *colour(0,0,0)); rec(0x012D, 0)          # object 0: black 1-pixel pen
    rec(0x02FC, 0, *colour(255,255,0), 0); rec(0x012D, 1)         # object 1: yellow brush
    rec(0x061C, 200, 200, 400, 600, 0, 0)                          # ROUNDRECT h, w, bottom, right, top, left
    rec(0x081A, 0, 800, 200, 1000, 400, 1000, 0, 600)             # PIE end (800,0), start (1000,200): a quarter
    rec(0x0538, 2, 3, 3, 0, 500, 100, 500, 50, 600, 200, 500, 300, 500, 250, 600)  # POLYPOLYGON
    rec(0x001E)                                                     # SAVEDC
    rec(0x0416, 1000, 1000, 500, 0)                                 # INTERSECTCLIPRECT bottom right top left
    rec(0x02FB, (-200)&0xFFFF, 0, 0, 0, 400, raw=bytes(8)+face); rec(0x012D, 2)  # object 2: Arial, 200 units
    rec(0x012E, 6)                                                  # TA_CENTER
    text=b'Zo\x80'
    rec(0x0A32, 900, 500, len(text), 4, 0, 700, 1000, 1000, raw=text+b'\0')  # EXTTEXTOUT clipped
    rec(0x0127, (-1)&0xFFFF)                                        # RESTOREDC -1
    dib=struct.pack('<IiiHHIIiiII', 40, 2, 1, 1, 24, 0, 8, 0, 0, 0, 0) + bytes([255,0,0, 0,0,255, 0,0])
    rec(0x0F43, 0x0020, 0x00CC, 0, 1, 2, 0, 0, 200, 400, 800, 1500, raw=dib)  # STRETCHDIB
rec(0x0000)
body=b''.join(recs)
maxrec=max(len(r)//2 for r in recs)
header=struct.pack('<HHHIHIH', 1, 9, 0x300, (18+len(body))//2, 5, maxrec, 0)
place=struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, 2000, 1000, 1000, 0)
cs=0
for i in range(0,20,2): cs^=struct.unpack('<H', place[i:i+2])[0]
place+=struct.pack('<H', cs)
open(sys.argv[1],'wb').write(place+header+body)
