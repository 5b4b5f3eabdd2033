-- Demo plant for the recording of weighings: packaging of the cuts, the
-- quarters that are boxed by automatic quartering, the piece type each
-- family is cut from, and a by-product rule.  Ids follow 0002/0003.
--
-- Applied once per database after 0003, as postgres, in one transaction.
-- The slaughter is not set to feed the stock by quartering
-- (config_kavro.gerar_estoque_abate stays null): set it to 'X' to see the
-- stations box the hindquarter (product 18) on their own.

INSERT INTO kavro_ven.embalagem (id_embalagem, descricao, peso_embalagem)
VALUES (1, 'SACO VÁCUO',              0.020),
       (2, 'CAIXA PAPELÃO 20 KG',     0.800),
       (3, 'CAIXA PLÁSTICA RETORNÁVEL', 1.500)
ON CONFLICT (id_embalagem) DO NOTHING;

-- Cuts go vacuum-packed into cartons; quarters travel in returnable boxes.
UPDATE kavro_ven.produto SET id_embalagem_individual = 1, id_embalagem_coletiva = 2
 WHERE sequencial_produto BETWEEN 1 AND 17;
UPDATE kavro_ven.produto SET id_embalagem_individual = NULL, id_embalagem_coletiva = 3
 WHERE sequencial_produto IN (18, 19);

INSERT INTO kavro_pcp.regra_quarteio_automatico (id_regra_quarteio_automatico, sequencial_produto, ativo)
VALUES (1, 18, 1),
       (2, 19, 0)
ON CONFLICT DO NOTHING;

-- Hindquarter cuts (1) and forequarter cuts (3).
UPDATE kavro_pcp.familia SET referencia_rastreabilidade = 1 WHERE id_familia = 1;
UPDATE kavro_pcp.familia SET referencia_rastreabilidade = 3 WHERE id_familia = 2;

-- Trimming the striploin (1001) leaves 8 % of rump-cap trim (MAMINHA, 6).
INSERT INTO kavro_pec.produto_capote (sequencial_produto, sequencial_produto_capote, percentual)
VALUES (1, 6, 8)
ON CONFLICT DO NOTHING;
