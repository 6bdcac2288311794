#!/usr/bin/env python3
# Writes the printer QA wedge tables and built-in references under Resources/
# from FOGRA39L.ti3 (package icc-profiles-free) and fixed seeds; the output is
# committed, so this runs only when the tables change.
import os, random, re
R = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'Resources')
def read_ti3(path):
    text = open(path, encoding='latin-1').read().replace('\r', '')
    body = text.split('\nBEGIN_DATA\n', 1)[1].split('\nEND_DATA', 1)[0]
    return [tuple(int(x) for x in l.split()[1:5]) for l in body.splitlines() if l.strip()]
f39 = read_ti3('/usr/share/color/icc/FOGRA39L.ti3')
assert len(f39) == 1617

def fmt(v):
    return ('%.2f' % v).rstrip('0').rstrip('.') if v != int(v) else str(int(v))

def ref(path, descriptor, notes, names, cmyks, header):
    with open(path, 'w') as f:
        f.write('CGATS.17\nORIGINATOR "Palimor"\nDESCRIPTOR "%s"\nKEYWORD "NOTE"\n' % descriptor)
        for n in notes:
            f.write('NOTE "%s"\n' % n.replace('"', "'"))
        f.write(header + '\nNUMBER_OF_FIELDS 6\nBEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\n')
        f.write('NUMBER_OF_SETS %d\nBEGIN_DATA\n' % len(cmyks))
        for i, (nm, c) in enumerate(zip(names, cmyks), 1):
            f.write(' '.join([str(i), '"%s"' % nm] + [fmt(x) for x in c]) + '\n')
        f.write('END_DATA\n')

def cgats(path, descriptor, notes, rows, extra_fields=(), header_lines=()):
    # rows: list of (cmyk tuple, extras tuple, source)
    fields = ['SAMPLE_ID'] + list(extra_fields) + ['CMYK_C', 'CMYK_M', 'CMYK_Y', 'CMYK_K', 'SOURCE']
    with open(path, 'w') as f:
        f.write('CGATS.17\nORIGINATOR "Palimor"\nDESCRIPTOR "%s"\n' % descriptor)
        for n in notes:
            f.write('# %s\n' % n)
        f.write('# CMYK values in percent.\n')
        for h in header_lines:
            f.write(h + '\n')
        f.write('KEYWORD "SOURCE"\n')
        for e in extra_fields:
            f.write('KEYWORD "%s"\n' % e)
        f.write('NUMBER_OF_FIELDS %d\nBEGIN_DATA_FORMAT\n%s\nEND_DATA_FORMAT\nNUMBER_OF_SETS %d\nBEGIN_DATA\n'
                % (len(fields), ' '.join(fields), len(rows)))
        for i, (c, ex, src) in enumerate(rows, 1):
            f.write(' '.join([str(i)] + [str(e) for e in ex] + [fmt(x) for x in c] + ['"%s"' % src]) + '\n')
        f.write('END_DATA\n')

def set_from(path):
    out = []
    d = False
    for l in open(path):
        l = l.strip()
        if l == 'BEGIN_DATA': d = True; continue
        if l == 'END_DATA': d = False
        if d: out.append(tuple(float(x) for x in l.split()[1:5]))
    return out
w2009 = set_from(R + '/text/wedge_idealliance2009_cmyk.txt')
aed = [tuple(float(x) for x in l.split()[1:5]) for l in open(R + '/text/wedge_mediawedge3_aed_cmyk.txt')
       if l.strip() and l[0].isdigit() and len(l.split()) >= 7]
assert len(w2009) == 54 and len(aed) == 72, (len(w2009), len(aed))

INV = 'SOURCE "invented": synthetic patches made by this program, not the published wedge\'s own values.'
PUB = 'SOURCE "published": values re-keyed from the published wedge.'

# 2013 wedge, 84 patches
first = [(100,0,0,0),(75,0,0,0),(50,0,0,0),(25,0,0,0),(10,0,0,0)]
cand = list(first)
for ch in (1,2,3):
    for v in (100,75,50,25,10):
        c=[0,0,0,0]; c[ch]=v; cand.append(tuple(c))
for pair in ((1,2),(0,2),(0,1)):
    for v in (100,75,50,25,10):
        c=[0,0,0,0]; c[pair[0]]=v; c[pair[1]]=v; cand.append(tuple(c))
cand += [(100,100,100,0),(0,0,0,0),(3.1,2.2,2.2,0),(10.2,7.4,7.4,0),(25,19,19,0),(50,40,40,0),(75,66,66,0),
         (100,100,100,100),(40,30,30,100)]
for k in (40,80):
    for ch in (0,1,2):
        c=[0,0,0,k]; c[ch]=100; cand.append(tuple(c))
for k in (20,40,60):
    cand.append((25,19,19,k)); cand.append((50,40,40,k))
for pair in ((1,2),(0,2),(0,1)):
    c=[0,0,0,40]; c[pair[0]]=100; c[pair[1]]=100; cand.append(tuple(c))
cand += [(70,40,0,0),(40,70,0,0),(0,40,70,0),(0,70,40,0),(70,0,40,0),(40,0,70,0)]
for ch in (0,1,2):
    c=[0,0,0,60]; c[ch]=100; cand.append(tuple(c))
for k in (20,60):
    for ch in (0,1,2):
        c=[0,0,0,k]; c[ch]=100; cand.append(tuple(c))
for k in (10,30,50,70,90): cand.append((0,0,0,k))
for g in ((25,0,0,50),(0,25,0,50),(0,0,25,50),(50,0,0,20),(0,50,0,20),(0,0,50,20),(75,66,66,20),(75,66,66,40),(10.2,7.4,7.4,20),(3.1,2.2,2.2,20),(100,100,100,50)): cand.append(g)
seen=[]
for c in cand:
    c = tuple(float(x) for x in c)
    if c not in seen: seen.append(c)
last=(0.0,0.0,100.0,80.0)
seen=[c for c in seen if c!=last][:83]+[last]
assert len(seen)==84 and len(set(seen))==84, len(seen)
cgats(R+'/text/wedge_idealliance2013_cmyk.txt','IDEAlliance ISO 12647-7 Control Wedge 2013, 84 CMYK patches in wedge order',
      [PUB.replace('values','first five and last values'), INV], [(c,(),'published' if i<5 or i==83 else 'invented') for i,c in enumerate(seen)])

# Media Wedge V2 style, 46 patches, two orders
v2 = [(100,0,0,0),(40,0,0,0),(0,70,0,0),(0,0,100,0)]
pool=[]
for ch in range(4):
    for v in (100,70,40):
        c=[0,0,0,0]; c[ch]=v; pool.append(tuple(c))
for pair in ((1,2),(0,2),(0,1)):
    for v in (100,70,40):
        c=[0,0,0,0]; c[pair[0]]=v; c[pair[1]]=v; pool.append(tuple(c))
pool += [(100,100,100,0),(0,0,0,0),(70,57,57,0),(40,30,30,0),(20,14,14,0),(10,7,7,0),(3,2,2,0),(0,0,0,20),(0,0,0,10),
         (70,0,0,0),(0,100,0,0),(0,40,0,0),(0,0,70,0),(0,0,40,0),(100,85,85,0),(50,40,40,0),(25,19,19,0),(75,66,66,0),
         (0,0,0,3),(55,40,40,0),(85,70,70,0),(100,0,0,40),(0,100,0,40),(0,0,100,40),(40,30,30,40),(20,14,14,20),(0,0,0,70),(0,0,0,40),(100,100,0,40),(0,100,100,40),(100,0,100,40),(70,57,57,40)]
for c in pool:
    if c not in v2: v2.append(c)
lastv2=(100,85,85,0)
v2=[c for c in v2 if c!=lastv2][:45]+[lastv2]
v2=[tuple(float(x) for x in c) for c in v2]
assert len(set(v2))==46, len(set(v2))
second_head=[(100.,0.,0.,0.),(70.,0.,0.,0.),(40.,0.,0.,0.),(0.,100.,0.,0.)]
rest=[c for c in v2 if c not in second_head and c!=(100.,85.,85.,0.)]
random.Random(4602).shuffle(rest)
v2b=second_head+rest+[(100.,85.,85.,0.)]
assert sorted(v2b)==sorted(v2)
assert any(c not in w2009 for c in v2)
head1=[0,1,2,3,45]; head2=[0,1,2,3,45]
cgats(R+'/text/wedge_mediawedge2_first_cmyk.txt','Ugra/Fogra Media Wedge CMYK V2 style, 46 CMYK patches, first order',
      [PUB.replace('values','first four and last values'), INV], [(c,(),'published' if i in head1 else 'invented') for i,c in enumerate(v2)])
cgats(R+'/text/wedge_mediawedge2_second_cmyk.txt','Ugra/Fogra Media Wedge CMYK V2 style, the same 46 CMYK patches, second order',
      [PUB.replace('values','first four and last values'), INV], [(c,(),'published' if i in head2 else 'invented') for i,c in enumerate(v2b)])

# Media Wedge V3 LFP order: a permutation of the AED set
lfp_head=[(100.,0,0,0),(70.,0,0,0),(40.,0,0,0),(20.,0,0,0)]
lfp_head=[tuple(float(x) for x in c) for c in lfp_head]
lastl=(100.,85.,85.,0.)
for c in lfp_head+[lastl]: assert c in aed, c
rest=[c for c in aed if c not in lfp_head and c!=lastl]
# channel by channel, then the rest in AED order
def key(c):
    nz=[i for i in range(4) if c[i]>0]
    return (len(nz), nz, [-x for x in c])
rest.sort(key=key)
lfp=lfp_head+rest+[lastl]
assert sorted(lfp)==sorted(aed) and lfp!=aed
cgats(R+'/text/wedge_mediawedge3_lfp_cmyk.txt','Ugra/Fogra Media Wedge CMYK V3, 72 CMYK patches in LFP order',
      [PUB.replace('values','first four and last positions'),'SOURCE "invented": position in this order chosen by this program (the values are those of the AED table).'],
      [(c,(),'published' if i<4 or i==71 else 'invented') for i,c in enumerate(lfp)])

SYN='Synthetic chart made by this program for its printer QA: not the published chart of that name.'
ZL='CMYK values of IT8.7/4 samples from FOGRA39L.ti3 (Fogra, www.fogra.org; icc-profiles-free, zlib licence).'
# IT8.7/4 random layout for the chart reader
it=list(range(1617)); random.Random(8747).shuffle(it)
ref(R+'/printerqa/IT874R.txt','IT8.7/4 chart, random layout for the chart reader (1617 patches)',
      [SYN, ZL, 'SAMPLE_NAME IT8_n: the IT8.7/4 sample n; the order is a fixed shuffle by this program.'],
      ['IT8_%d'%(i+1) for i in it], [f39[i] for i in it],'Ostrel_INFO NumberOfRows=49 NumberOfColumns=33 ChartSizeX=221 BarSizeX=198 BarSizeY=6 DistancePaperEdgeToBar=35 DistBarToFirstLine=12 MarkersDistance=209 PatchSizeX=6 PatchSizeY=6 MarkerPatchDistance=8.5')
# TC2011-like 1650
aims=[(1.96,1.18,0),(3.92,2.75,0),(5.88,4.31,0),(14.9,10.98,0),(20,14.9,0),(25.1,18.82,0),(30.2,23.14,0),(34.9,27.06,0),
      (40,31.37,0),(45.1,35.69,0),(49.8,40,0),(50,40,0),(54.9,45.1,0),(60,50.2,0),(65.1,55.29,0),(69.8,60.39,0),
      (74.9,65.88,0),(80,71.76,0),(94.9,92.16,0),(98.04,96.86,0),(100,100,0),(100,100,80)]
extra=[(c,m,m,k) for c,m,k in aims]
extra+=[(0,0,0,k) for k in (15,25,35,45,60,75,90)]+[(5,0,0,0),(0,5,0,0),(0,0,5,0),(0,0,0,1)]
assert len(extra)==33
tc=[(f39[i],'IT8_%d'%(i+1)) for i in range(1617)]+[(c,('SYN_%d' if i>=22 else 'G7_%d')%(i+1)) for i,c in enumerate(extra)]
random.Random(2011).shuffle(tc)
ref(R+'/printerqa/IDEAlliance tc2011_R_Ostrel.txt','TC2011-like chart, random layout for the chart reader (1650 patches)',
      [SYN+' Our own set: the IT8.7/4 samples plus 33 greys and tints (22 G7 aims), in our own fixed random order; not TC2011.', ZL,
       'SAMPLE_NAME IT8_n: the IT8.7/4 sample n; G7_n: a G7 grey aim; SYN_n: a grey or tint invented by this program.'],
      [s for c,s in tc], [c for c,s in tc],'Ostrel_INFO NumberOfRows=50 NumberOfColumns=33 ChartSizeX=221 BarSizeX=198 BarSizeY=6 DistancePaperEdgeToBar=35 DistBarToFirstLine=12 MarkersDistance=209 PatchSizeX=6 PatchSizeY=6 MarkerPatchDistance=8.5')
# P2P25Xa-like 300
aims300=[(1.96,1.18),(3.92,2.75),(5.88,4.31),(7.84,5.49),(10.2,7.45),(12.55,9.02),(14.9,10.98),(20,14.9),(25.1,18.82),
         (30.2,23.14),(34.9,27.06)]
p=[]
for c,m in aims300: p.append((c,m,m,0))
for k in range(0,101,5): p.append((0,0,0,k))
for g in range(5,101,5): p.append((g, round(g*0.8,2), round(g*0.8,2), 0))
for ch in range(3):
    for v in range(5,101,5):
        c=[0,0,0,0]; c[ch]=v; p.append(tuple(c))
for pair in ((1,2),(0,2),(0,1)):
    for v in range(10,101,10):
        c=[0,0,0,0]; c[pair[0]]=v; c[pair[1]]=v; p.append(tuple(c))
rng=random.Random(2525)
while len(p)<300:
    c=tuple(rng.choice((0,10,20,40,60,80,100)) for _ in range(3))+(rng.choice((0,0,20,40)),)
    if c not in p: p.append(c)
p=[tuple(float(x) for x in c) for c in p]
assert len(p)==300
ref(R+'/printerqa/P2P25X_2009.txt','P2P25Xa-like G7 target for the chart reader (300 patches)',
      [SYN+' An invented G7-style target: grey aims, neutral ramps, primaries, overprints and mixes; every patch is invented.'],
      ['SYN_%d'%(n+1) for n in range(300)], p,'Ostrel_INFO NumberOfRows=25 NumberOfColumns=12 PatchSizeX=7.5 PatchSizeY=9.0 BarSizeX=90.0 BarSizeY=6.0 DistBarToFirstLine=17.5 MarkersDistance=120.0 MarkerPatchDistance=18.5 DistancePaperEdgeToBar=34.8 ChartSizeX=132.6')

# Japan Color proof chart: chart index -> sample number, sample CMYK
fixed={1:722,2:1410,3:873,4:427,5:579,6:1453,7:938,8:672,9:1251,10:366,11:224,12:508,648:1,857:1367,
       31:1100,62:331,93:1383,124:66,155:1198,186:1572,20:649,718:73,760:1327,761:1307,762:1287,956:9,667:729,
       1567:771,1566:924}
strip=[73,55,37,19,9,7,5,3,649,487,325,163,66,256,1465,134,422,150,470,365,183,1362,1360,1358,946,1354,1260,657,493,329,165,
       721,541,361,181,81,61,41,21,614,582,510,984,1012,1084,1088,547,729,1653,1654,1655,1656,1657,1]
control=[15,16,20,104,124,199,247,260,279,386,479,525,527,530,551,562,576,641,648,662,667,692,718,719,721,733,759,760,761,762,
         818,829,857,858,859,860,863,879,901,906,956,960,961,971,991,1040,1053,1074,1093,1097,1116,1191,1192,1236,1247,1282,1398,
         1409,1417,1428,1457,1472,1476,1478,1484,1515,1653,1654,1655,1656,1657,1658]
assert len(set(fixed.values()))==len(fixed)
used=set(fixed.values())
todo=[s for s in strip if s not in used and s<=1617]
for n in control:
    if n<=1617 and n not in fixed and todo:
        fixed[n]=todo.pop(0); used.add(fixed[n])
assert not todo
free=[s for s in range(1,1618) if s not in used]
random.Random(1674).shuffle(free)
sample={}
for n in range(1,1618):
    sample[n]=fixed[n] if n in fixed else free.pop()
assert sorted(sample.values())==list(range(1,1618))
for n in range(1618,1675): sample[n]=n
cmyk={s:f39[s-1] for s in range(1,1618)}
stripx={1653:(8,6,6,0),1654:(15,11,11,0),1655:(23,18,17,0),1656:(32,25,25,0),1657:(60,52,52,0)}
pickx=[(0,0,0,0),(100,100,100,0),(70,70,70,0),(40,40,40,0),(20,20,20,0),(10,10,10,0),(0,0,0,100),(0,0,0,70),(0,0,0,40),
       (0,0,0,20),(0,0,0,10),(0,0,0,5),(100,0,0,0),(0,100,0,0),(0,0,100,0),(70,0,0,0),(0,70,0,0),(0,0,70,0),(40,0,0,0),
       (0,40,0,0),(0,0,40,0),(20,0,0,0),(0,20,0,0),(0,0,20,0),(100,100,0,0),(100,0,100,0),(0,100,100,0),(70,70,0,0),
       (70,0,70,0),(0,70,70,0),(40,40,0,0),(40,0,40,0),(0,40,40,0),(20,20,0,0),(20,0,20,0)]
src={}
for s in range(1618,1675):
    if s in stripx: cmyk[s]=stripx[s]; src[s]='strip'
    elif s==1674: cmyk[s]=(0,0,0,3); src[s]='invented'
    elif s==1644: cmyk[s]=(0,0,0,0); src[s]='invented'
    elif s==1658: cmyk[s]=(55,40,40,0); src[s]='invented'
    else: cmyk[s]=pickx[(s-1618) % len(pickx)] if s<1653 else pickx[(s-1659) % len(pickx)]; src[s]='invented'
for c in pickx+[(55,40,40,0),(0,0,0,3)]: assert c in f39, c
vals=set(cmyk[s] for s in range(1,1675)); assert len(vals)==1593, len(vals)
# checks of the given entries
reader=[0]*1680
def rpos(n):
    p=n
    for b in (1505,1540,1575,1610,1645):
        if p>=b: p+=1
    return p
for n in range(1,1675): reader[rpos(n)]=sample[n]
assert reader[1:13]==[722,1410,873,427,579,1453,938,672,1251,366,224,508] and reader[648]==1 and reader[857]==1367
def tpos(n):
    q=n-1; return (30-q%31)*54+q//31+1
table=[0]*1675
for n in range(1,1675): table[tpos(n)]=sample[n]
assert table[1:7]==[1100,331,1383,66,1198,1572], table[1:7]
assert cmyk[reader[1]]==(100,10,100,0) and cmyk[reader[2]]==(0,100,100,70) and cmyk[reader[3]]==(100,100,40,20)
assert cmyk[table[1]]==(0,100,20,60) and cmyk[table[2]]==(0,70,40,0) and cmyk[table[3]]==(60,45,45,40) and cmyk[table[1674]]==(0,0,0,0)
assert cmyk[reader[1679]]==(0,0,0,3)
rows=[(cmyk[sample[n]],(sample[n],),'FOGRA39L' if sample[n]<=1617 else src[sample[n]]) for n in range(1,1675)]
cgats(R+'/text/japancolor_proof_cmyk.txt','Japan Color proof chart, 1674 patches by chart index (the chart-reader order without its empty positions)',
      ['SAMPLE_ID is the chart index; REFERENCE is the Japan Color reference sample number lying there.',
       'Samples 1 to 1617 carry the CMYK values of the ISO 12642-2 samples of FOGRA39L.ti3 (Fogra, www.fogra.org; icc-profiles-free, zlib licence).',
       'SOURCE "strip": samples 1653 to 1657, the Japan Color control strip grey patches.',
       'SOURCE "invented": samples 1618 to 1652 and 1658 to 1674 are synthetic grey-balance and tint patches chosen by this program.',
       'Synthetic layout: the placement of the samples over the chart indices is made by this program (a fixed shuffle that keeps the',
       'published entries); it is not the published chart\'s layout.'],
      rows, extra_fields=('REFERENCE',))
print('ok')
