#!/usr/bin/env python3
# Writes the characterisation tables of the built-in printing standards
# (Resources/text/characterization_*.txt) from the .ti3 files of the Debian
# package icc-profiles-free (zlib licence); the output is committed, so this
# runs only when a standard is added. The CMYK and L*a*b* columns are kept as
# the files spell them, the XYZ columns are left out.
import os, sys

SOURCE = '/usr/share/color/icc'
R = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'Resources', 'text')
FIELDS = ['SAMPLE_ID', 'CMYK_C', 'CMYK_M', 'CMYK_Y', 'CMYK_K', 'LAB_L', 'LAB_A', 'LAB_B']

# output name, source file, descriptor, where the data set comes from
TABLES = [
    ('fogra39l', 'FOGRA39L.ti3',
     'FOGRA39L: offset printing after ISO 12647-2:2004/Amd 1, paper type 1 or 2 (coated art)',
     'the FOGRA39L characterization data set (Fogra, www.fogra.org)'),
    ('fogra40l', 'FOGRA40L.ti3',
     'FOGRA40L: offset printing after ISO 12647-2:2004, paper type SC (super calendered)',
     'the FOGRA40L characterization data set (Fogra, www.fogra.org)'),
    ('gracol2006_coated1', 'TR006.ti3',
     'GRACoL 2006 Coated 1: CGATS TR 006, sheet-fed offset on grade 1 coated paper (ISO 12647-2 paper type 1)',
     'the TR006 characterization data set (IDEAlliance / CGATS TR 006)'),
    ('swop2006_coated3', 'TR003.ti3',
     'SWOP 2006 Coated 3: CGATS TR 003, publication offset on grade 3 coated paper',
     'the TR003 characterization data set (ANSI CGATS / SWOP TR 003)'),
    ('swop2006_coated5', 'TR005.ti3',
     'SWOP 2006 Coated 5: CGATS TR 005, publication offset on grade 5 coated paper',
     'the TR005 characterization data set (ANSI CGATS / SWOP TR 005)'),
]


def read_ti3(path):
    text = open(path, encoding='latin-1').read().replace('\r', '')
    fields = text.split('BEGIN_DATA_FORMAT', 1)[1].split('END_DATA_FORMAT', 1)[0].split()
    body = text.split('\nBEGIN_DATA\n', 1)[1].split('\nEND_DATA', 1)[0]
    at = [fields.index(f) for f in FIELDS]
    rows = [l.split() for l in body.splitlines() if l.strip()]
    for r in rows:
        assert len(r) == len(fields), (path, r)
    return [[r[i] for i in at] for r in rows]


def write(name, source, descriptor, origin):
    rows = read_ti3(os.path.join(SOURCE, source))
    assert len(rows) == 1617, (source, len(rows))
    target = os.path.join(R, 'characterization_%s.txt' % name)
    with open(target + '.new', 'w', newline='\n') as f:
        f.write('CGATS.17\nORIGINATOR "Palimor"\nDESCRIPTOR "%s"\n' % descriptor)
        f.write('# CMYK and L*a*b* (D50, 2 degree, 45/0, M0) of %s,\n' % origin)
        f.write('# as distributed in icc-profiles-free (zlib licence, Kai-Uwe Behrmann); the XYZ columns are left out.\n')
        f.write('NUMBER_OF_FIELDS %d\nBEGIN_DATA_FORMAT\n%s\nEND_DATA_FORMAT\n' % (len(FIELDS), ' '.join(FIELDS)))
        f.write('NUMBER_OF_SETS %d\nBEGIN_DATA\n' % len(rows))
        for r in rows:
            f.write(' '.join(r) + '\n')
        f.write('END_DATA\n')
    os.replace(target + '.new', target)


if __name__ == '__main__':
    wanted = sys.argv[1:]
    for table in TABLES:
        if not wanted or table[0] in wanted:
            write(*table)
