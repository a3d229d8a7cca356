#!/usr/bin/env python3
"""Synthetic reaction and inhibition banks of realistic shape, for benchmarks.

    genbanks.py --lines N --inhibitions M --out DIR [--seed S]

writes into DIR:
  reactions.tsv.gz      N reaction lines (nine columns)
  reactions_raw.tsv.gz  the same reactions as a raw 19-column export
  inhibitions.tsv.gz    M inhibition lines, grouped by EC number (byte order)
  queries.env           metabolite names for the benchmark queries, with counts

Shape:
  - metabolites are used with Zipf frequencies (s = 1); the most used ones
    carry real hub names (H2O, ATP, ADP, phosphate, NAD+, ...). The name of a
    rank does not depend on N, so every size shares its names;
  - reactions come in families: one EC number has a few reaction templates,
    and each template is written for many organisms (a heavy-tailed count,
    about 12 on average, up to a few thousand); the lines of one EC number
    stand together, EC numbers in numeric order;
  - coefficients ("2|H2O"), "?" constants, pH values and ranges, reversible
    and unknown reversibility, a few "?" metabolites;
  - inhibitors are hub or ordinary metabolites and classic inhibitors (metal
    ions, EDTA...); their number per EC number is heavy-tailed (at most about
    50 times the median) and independent of the EC number's reactions.

The output depends only on the arguments (same seed, same banks).
"""

import argparse
import bisect
import itertools
import os
import random
import subprocess
import sys

HUBS = [
    "H2O", "ATP", "ADP", "phosphate", "NAD+", "NADH", "H+", "NADP+", "NADPH", "CO2",
    "diphosphate", "O2", "CoA", "AMP", "acetyl-CoA", "NH3", "pyruvate", "L-glutamate",
    "2-oxoglutarate", "H2O2", "S-adenosyl-L-methionine", "S-adenosyl-L-homocysteine",
    "FAD", "FADH2", "acceptor", "reduced acceptor", "UDP", "UTP", "GTP", "GDP",
    "succinate", "L-aspartate", "oxaloacetate", "glycine", "L-serine", "D-glucose",
    "D-glucose 6-phosphate", "acetate", "formate", "L-alanine", "UDP-glucose",
    "malonyl-CoA", "L-cysteine", "L-methionine", "fumarate", "(S)-malate", "citrate",
    "D-fructose 6-phosphate", "glycerol", "ethanol", "acetaldehyde", "L-lysine",
    "reduced ferredoxin", "oxidized ferredoxin", "5,10-methylenetetrahydrofolate",
    "tetrahydrofolate", "L-tyrosine", "L-phenylalanine", "L-tryptophan", "urea",
]

INHIBITEURS_CLASSIQUES = [
    "EDTA", "Zn2+", "Cu2+", "Hg2+", "p-chloromercuribenzoate", "N-ethylmaleimide",
    "iodoacetamide", "Cd2+", "Pb2+", "Ag+", "Fe3+", "Ni2+", "Co2+", "Mn2+", "Ca2+",
    "Mg2+", "KCN", "NaF", "SDS", "dithiothreitol", "2-mercaptoethanol", "urea",
    "guanidine hydrochloride", "5,5'-dithiobis(2-nitrobenzoate)", "diethyl dicarbonate",
    "phenylmethylsulfonyl fluoride", "1,10-phenanthroline", "iodoacetate", "Triton X-100",
    "sodium azide", "arsenite", "hydroxylamine", "semicarbazide", "phenylhydrazine",
]

ORGANISMES_REELS = [
    "Homo sapiens", "Escherichia coli", "Saccharomyces cerevisiae", "Rattus norvegicus",
    "Mus musculus", "Bos taurus", "Arabidopsis thaliana", "Bacillus subtilis",
    "Sus scrofa", "Pseudomonas aeruginosa", "Mycobacterium tuberculosis",
    "Gallus gallus", "Drosophila melanogaster", "Oryctolagus cuniculus",
    "Thermus thermophilus", "Pseudomonas putida", "Staphylococcus aureus",
    "Zea mays", "Spinacia oleracea", "Pisum sativum", "Corynebacterium glutamicum",
    "Aspergillus niger", "Sulfolobus solfataricus", "Pyrococcus furiosus",
    "Thermotoga maritima", "Klebsiella pneumoniae", "Streptomyces coelicolor",
    "Plasmodium falciparum", "Trypanosoma brucei", "Caenorhabditis elegans",
    "Danio rerio", "Xenopus laevis", "Methanocaldococcus jannaschii",
    "Helicobacter pylori", "Lactococcus lactis", "Clostridium acetobutylicum",
    "Oryza sativa", "Nicotiana tabacum", "Candida albicans", "Neurospora crassa",
]

GENRES = ["Bacillus", "Pseudomonas", "Streptomyces", "Clostridium", "Lactobacillus",
          "Aspergillus", "Penicillium", "Rhodococcus", "Thermococcus", "Vibrio",
          "Burkholderia", "Sphingomonas", "Agrobacterium", "Arthrobacter", "Mycobacterium",
          "Halobacterium", "Sulfolobus", "Candida", "Fusarium", "Trichoderma"]
ESPECES = ["alba", "minor", "major", "thermophilus", "aureus", "fluorescens", "niger",
           "sativa", "marinus", "halophila", "acidophilus", "oryzae", "putida", "flavus",
           "roseus", "viridis", "gracilis", "robusta", "sp.", "mobilis"]

LOCANTS = ["2", "3", "4", "5", "6", "N", "O", "S", "1"]
RADICAUX = ["hydroxy", "methyl", "amino", "oxo", "phospho", "acetyl", "carboxy", "deoxy",
            "formyl", "glutamyl", "sulfo", "chloro"]
BASES = ["butanoate", "propanoyl-CoA", "glucoside", "benzoate", "ribose", "hexanoate",
         "indole", "purine", "tyrosine", "pyruvate", "glycerate", "succinyl-CoA",
         "galactoside", "pentanoate", "quinone", "catechol", "cinnamate", "mannose",
         "pterin", "flavone", "steroid", "sphingosine", "xylose", "adenosine", "guanine",
         "octanoyl-CoA", "lactone", "aldehyde", "imidazole", "thiamine", "cholate",
         "retinal", "lysine", "ornithine", "heme", "chitin", "glucan", "nucleotide",
         "phenol", "valerate"]
CLASSES = ["dehydrogenase", "kinase", "synthase", "reductase", "transferase", "hydrolase",
           "isomerase", "oxidase", "ligase", "decarboxylase", "phosphatase", "esterase",
           "aminotransferase", "mutase", "epimerase", "lyase", "monooxygenase", "hydratase"]

# Largest vocabulary: ranks beyond it are never used, whatever N.
VOCABULAIRE_MAX = 400000


def noms_metabolites():
    """The metabolite name of each rank, independent of the bank size."""
    rng = random.Random(424242)
    combinaisons = len(LOCANTS) * len(RADICAUX) * len(LOCANTS) * len(RADICAUX) * len(BASES)
    indices = rng.sample(range(combinaisons), VOCABULAIRE_MAX - len(HUBS))
    noms = list(HUBS)
    connus = set(noms)
    for k in indices:
        k, base = divmod(k, len(BASES))
        k, r2 = divmod(k, len(RADICAUX))
        k, l2 = divmod(k, len(LOCANTS))
        r1, l1 = divmod(k, len(LOCANTS))
        nom = f"{LOCANTS[l1]}-{RADICAUX[r1]}-{LOCANTS[l2]}-{RADICAUX[r2]}{BASES[base]}"
        if nom in connus:
            continue
        connus.add(nom)
        noms.append(nom)
    return noms


def poids_cumules(n, s, decalage=0.0):
    total = 0.0
    cumul = []
    for k in range(1, n + 1):
        total += 1.0 / (k + decalage) ** s
        cumul.append(total)
    return cumul


class Zipf:
    def __init__(self, rng, n, s, decalage=0.0):
        self.rng = rng
        self.cumul = poids_cumules(n, s, decalage)
        self.total = self.cumul[-1]
        self.n = n

    def tirer(self):
        return min(bisect.bisect_left(self.cumul, self.rng.random() * self.total), self.n - 1)


def valeur(rng, mediane):
    v = mediane * rng.lognormvariate(0.0, 1.5)
    return f"{v:.3g}"


def ec_numeros(rng, nombre):
    vus = set()
    resultat = []
    while len(resultat) < nombre:
        ec = (rng.randint(1, 7), rng.randint(1, 21), rng.randint(1, 30),
              int(rng.paretovariate(0.9)) if rng.random() < 0.7 else rng.randint(1, 400))
        if ec[3] > 999 or ec in vus:
            continue
        vus.add(ec)
        resultat.append(ec)
    resultat.sort()
    return [".".join(str(p) for p in ec) for ec in resultat]


def gzip_vers(chemin):
    sortie = open(chemin, "wb")
    proc = subprocess.Popen(["gzip", "-n", "-6", "-c"], stdin=subprocess.PIPE, stdout=sortie)
    return proc, sortie


def generer(n_lignes, n_inhibitions, graine, dossier):
    rng = random.Random(graine)
    noms = noms_metabolites()
    vocabulaire = max(2000, min(VOCABULAIRE_MAX, int(n_lignes * 0.06)))
    metabolites = Zipf(rng, vocabulaire, 1.0)
    n_organismes = max(100, n_lignes // 200)
    organismes_noms = list(ORGANISMES_REELS)
    rng_org = random.Random(777)
    while len(organismes_noms) < n_organismes:
        nom = f"{rng_org.choice(GENRES)} {rng_org.choice(ESPECES)} {len(organismes_noms)}"
        organismes_noms.append(nom)
    organismes = Zipf(rng, n_organismes, 1.1)

    # Templates: an EC number, its substrates and products (names with
    # coefficients), reversibility, the number of organisms.
    n_ec = max(20, n_lignes // 100)
    ecs = ec_numeros(rng, n_ec)
    enzymes = {}
    for ec in ecs:
        enzymes[ec] = f"{rng.choice(RADICAUX)}{rng.choice(BASES)} {rng.choice(CLASSES)}"
    choix_ec = Zipf(rng, n_ec, 0.6)
    ordre_ec = list(range(n_ec))
    rng.shuffle(ordre_ec)  # the most used EC numbers spread over the classes

    def cote(n, exclus):
        pris = []
        while len(pris) < n:
            nom = noms[metabolites.tirer()]
            if nom in pris or nom in exclus:
                continue
            pris.append(nom)
        return pris

    par_ec = [[] for _ in range(n_ec)]  # lines per EC number
    total = 0
    while total < n_lignes:
        ec_indice = ordre_ec[choix_ec.tirer()]
        ec = ecs[ec_indice]
        ns = rng.choices([1, 2, 3, 4], [35, 40, 18, 7])[0]
        np_ = rng.choices([1, 2, 3, 4], [40, 38, 16, 6])[0]
        substrats = cote(ns, ())
        produits = cote(np_, set(substrats))
        if rng.random() < 0.01:
            produits[-1] = "?"
        def coder(liste):
            items = []
            for nom in liste:
                r = rng.random()
                if nom == "H2O" and r < 0.3 or r < 0.06:
                    items.append((f"{rng.choice([2, 2, 2, 3, 4])}", nom))
                else:
                    items.append(("", nom))
            return items
        s_items = coder(substrats)
        p_items = coder(produits)
        reversible = "r" if rng.random() < 0.35 else "?"
        n_org = min(3000, int(rng.paretovariate(1.15)) * rng.choice([1, 1, 2, 3, 5]))
        n_org = max(1, min(n_org, n_lignes - total))
        enzyme = enzymes[ec]
        if rng.random() < 0.1:
            enzyme = f"{rng.choice(RADICAUX)}{enzyme}"
        modele = (ec_indice, enzyme, s_items, p_items, reversible)
        for _ in range(n_org):
            par_ec[ec_indice].append((modele, organismes_noms[organismes.tirer()]))
        total += n_org

    proc_r, f_r = gzip_vers(os.path.join(dossier, "reactions.tsv.gz"))
    proc_b, f_b = gzip_vers(os.path.join(dossier, "reactions_raw.tsv.gz"))
    entete = ("ID\tEC_Number\tRecommended_Name\tReaction\tReaction_ID_BRENDA\tReaction_ID_KEGG\t"
              "Reaction_ID_MetaCyc\tReaction_ID_SABIO_RK\tBRENDA_Pathway_Name\tKEGG_Pathway_ID\t"
              "KEGG_Pathway_Name\tMetaCyc_Pathway_ID\tMetaCyc_Pathway_Name\tStoichiometry_Check\t"
              "Missing_Substrate\tMissing_Product\tCommentary_KEGG\tCommentary_MetaCyc\tRemark\n")
    proc_b.stdin.write(entete.encode())

    comptes_s = {}
    comptes_p = {}
    organismes_ec = [set() for _ in range(n_ec)]
    tampon_r = []
    tampon_b = []
    identifiant = 0
    for ec_indice in range(n_ec):
        lignes = par_ec[ec_indice]
        rng.shuffle(lignes)
        ec = ecs[ec_indice]
        for (_, enzyme, s_items, p_items, reversible), organisme in lignes:
            organismes_ec[ec_indice].add(organisme)
            colonne_s = "-+-".join(f"{c}|{n}" if c else n for c, n in s_items)
            colonne_p = "-+-".join(f"{c}|{n}" if c else n for c, n in p_items)
            km = ";".join("?" if rng.random() < 0.55 else valeur(rng, 0.1) for _ in s_items)
            kcat = ";".join("?" if rng.random() < 0.75 else valeur(rng, 10.0) for _ in s_items)
            r = rng.random()
            if r < 0.5:
                ph = "?"
            elif r < 0.85:
                ph = f"{rng.choice([5.5, 6, 6.5, 7, 7.2, 7.4, 7.5, 8, 8.5, 9])}"
            else:
                a = rng.choice([5, 5.5, 6, 6.5, 7])
                ph = f"{a}-{a + rng.choice([1, 1.5, 2, 3])}"
            tampon_r.append(f"{ec}\t{enzyme}\t{organisme}\t{colonne_s}\t{colonne_p}\t"
                            f"{reversible}\t{km}\t{kcat}\t{ph}\n")
            for _, n in s_items:
                comptes_s[n] = comptes_s.get(n, 0) + 1
            for _, n in p_items:
                comptes_p[n] = comptes_p.get(n, 0) + 1

            identifiant += 1
            equation_s = " + ".join(f"{c} {n}" if c else n for c, n in s_items)
            equation_p = " + ".join(f"{c} {n}" if c else n for c, n in p_items)
            fleche = " <=> " if rng.random() < 0.03 else " = "
            kegg = f"R{rng.randint(1, 12000):05d}" if rng.random() < 0.4 else ""
            voie = f"map{rng.randint(1, 1200):05d}" if kegg else ""
            tampon_b.append(f"{identifiant}\t{ec}\t{enzyme}\t{equation_s}{fleche}{equation_p}\t"
                            f"{identifiant * 7}\t{kegg}\t\t\t\t{voie}\t\t\t\t"
                            f"{'OK' if rng.random() < 0.8 else ''}\t\t\t\t\t\n")
        if len(tampon_r) > 20000:
            proc_r.stdin.write("".join(tampon_r).encode())
            proc_b.stdin.write("".join(tampon_b).encode())
            tampon_r.clear()
            tampon_b.clear()
    proc_r.stdin.write("".join(tampon_r).encode())
    proc_b.stdin.write("".join(tampon_b).encode())
    for proc, f in ((proc_r, f_r), (proc_b, f_b)):
        proc.stdin.close()
        proc.wait()
        f.close()

    # Inhibitions: grouped by EC number, EC numbers in byte order.
    inhibiteurs_met = Zipf(rng, vocabulaire, 1.1)
    inhibiteurs_cl = Zipf(rng, len(INHIBITEURS_CLASSIQUES), 1.0)
    # Inhibitions per EC number: heavy-tailed, but not tied to its number of
    # reactions (a much studied enzyme has many inhibitors whatever its
    # substrates); a quarter of the EC numbers have none.
    poids_ec = [min(50.0, rng.paretovariate(1.3)) if rng.random() < 0.75 else 0.0
                for _ in range(n_ec)]
    cumul_ec = list(itertools.accumulate(poids_ec))
    par_ec_inh = [0] * n_ec
    for _ in range(n_inhibitions):
        par_ec_inh[min(bisect.bisect_left(cumul_ec, rng.random() * cumul_ec[-1]), n_ec - 1)] += 1
    proc_i, f_i = gzip_vers(os.path.join(dossier, "inhibitions.tsv.gz"))
    tampon = []
    for ec_indice in sorted(range(n_ec), key=lambda k: ecs[k].encode()):
        ec = ecs[ec_indice]
        locaux = sorted(organismes_ec[ec_indice]) or organismes_noms[:1]
        for _ in range(par_ec_inh[ec_indice]):
            organisme = (rng.choice(locaux) if rng.random() < 0.8
                         else organismes_noms[organismes.tirer()])
            if rng.random() < 0.65:
                nom = noms[inhibiteurs_met.tirer()]
            else:
                nom = INHIBITEURS_CLASSIQUES[inhibiteurs_cl.tirer()]
            ki = "?" if rng.random() < 0.8 else valeur(rng, 0.05)
            ic50 = "?" if rng.random() < 0.9 else valeur(rng, 0.2)
            tampon.append(f"{ec}\t{organisme}\t{nom}\t{ki}\t{ic50}\n")
        if len(tampon) > 20000:
            proc_i.stdin.write("".join(tampon).encode())
            tampon.clear()
    proc_i.stdin.write("".join(tampon).encode())
    proc_i.stdin.close()
    proc_i.wait()
    f_i.close()

    # Query metabolites: the first synthetic names (by rank) whose line
    # counts fall in a band. "mid": hundreds of lines; "rare": tens.
    def choisir(comptes, bas, haut, exclus=()):
        for nom in noms[len(HUBS):vocabulaire]:
            if bas <= comptes.get(nom, 0) <= haut and nom not in exclus:
                return nom
        return ""
    facteur = n_lignes / 1000000
    mid_in = choisir(comptes_s, int(300 * facteur), int(700 * facteur))
    mid_out = choisir(comptes_p, int(300 * facteur), int(700 * facteur), {mid_in})
    rare_in = choisir(comptes_s, max(1, int(20 * facteur)), max(2, int(60 * facteur)))
    rare_out = choisir(comptes_p, max(1, int(20 * facteur)), max(2, int(60 * facteur)), {rare_in})
    with open(os.path.join(dossier, "queries.env"), "w") as f:
        for cle, nom in (("MID_IN", mid_in), ("MID_OUT", mid_out),
                         ("RARE_IN", rare_in), ("RARE_OUT", rare_out)):
            f.write(f"{cle}='{nom}'\n")
            f.write(f"{cle}_LINES='{comptes_s.get(nom, 0)} as substrate, "
                    f"{comptes_p.get(nom, 0)} as product'\n")
        f.write(f"ATP_LINES='{comptes_s.get('ATP', 0)} as substrate, "
                f"{comptes_p.get('ATP', 0)} as product'\n")
        f.write(f"REACTION_LINES={n_lignes}\nINHIBITION_LINES={n_inhibitions}\n")


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--lines", type=int, required=True)
    p.add_argument("--inhibitions", type=int, required=True)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--out", required=True)
    a = p.parse_args()
    os.makedirs(a.out, exist_ok=True)
    generer(a.lines, a.inhibitions, a.seed, a.out)


if __name__ == "__main__":
    sys.exit(main())
