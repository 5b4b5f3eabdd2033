-- Demo plant's pallets and groups of boxes (README "Demo pallets").
--
-- TENDAL REPROCESSO 1 (line 4, order 4011, "Leitor") reads pallet 1 of 0008
-- (two hindquarter boxes): each box gets its weighing with its label weight
-- and the pallet is taken down.
--
-- DESOSSA SUÍNOS (line 3, order 3011 of table 301, pork loin 2001, "Leitor e
-- Balança") reads:
--   P9702  a hook-rail pallet: three loin boxes of 3.000 kg, weighed once on
--          the scale and the weight shared in thirds;
--   P9703  a pallet with a loin box and a leg box (the leg is not of the
--          hook-rail line): not a hook-rail pallet;
--   OP00000030100002001  the open loin boxes of table 301: two on pallet
--          9704 and one loose, 3.000 kg each;
--   RP00000970100002001  the loin boxes of reception 9701: three of 2.000 kg.
--
-- Boxes are numbered 94nnnn001 (nine characters, as company 1 prints them),
-- ids 9701 on: no other demo file nor the tests use them.
--
-- Applied once per database after 0009, as postgres, in one transaction.

-- Product lines: the loin comes off the hook-rail line, the leg does not.
INSERT INTO kavro_ven.linha (sequencial_linha, descricao, origem)
VALUES (1, 'TENDAL', 'T'),
       (2, 'CORTES SUÍNOS', 'C');
UPDATE kavro_ven.produto SET sequencial_linha = 1 WHERE sequencial_produto = 11;
UPDATE kavro_ven.produto SET sequencial_linha = 2 WHERE sequencial_produto = 12;

INSERT INTO kavro_pcp.pallet
       (id_pallet, codigo_empresa, desmontar_automatico, data_montagem, usuario_montagem)
VALUES (9702, 1, 0, current_date - 1 + interval '18 hours', 'supervisor'),
       (9703, 1, 0, current_date - 1 + interval '18 hours', 'supervisor'),
       (9704, 1, 0, current_date - 1 + interval '18 hours', 'supervisor');

INSERT INTO kavro_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, data_recepcao, tipo_recepcao)
VALUES (9701, 1, current_date - 1 + interval '7 hours', 'N');

INSERT INTO kavro_ven.item_recepcao_produto
       (id_item_recepcao_produto, id_recepcao_produto, sequencial_produto, numero_caixa, peso, quantidade)
VALUES (9741, 9701, 11, '940041001', 2.000, 1),
       (9742, 9701, 11, '940042001', 2.000, 1),
       (9743, 9701, 11, '940043001', 2.000, 1);

INSERT INTO kavro_pcp.lote_entrada
       (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade, data_producao, data_validade, data_abate,
        codigo_almoxarifado, id_endereco_almoxarifado, id_pallet, id_tabela_pcp, id_item_recepcao_produto,
        id_parametro_lote, especie_movimento, codigo_sif, origem, producao, liberado, bloqueado)
VALUES
    -- hook-rail pallet 9702
    (9711, '940011001', 11, 3.000, 1, current_date - 1, current_date + 20, current_date - 1, 1, 12, 9702, NULL, NULL, 3, 'E', '1234', 'R', 1, 1, 0),
    (9712, '940012001', 11, 3.000, 1, current_date - 1, current_date + 20, current_date - 1, 1, 12, 9702, NULL, NULL, 3, 'E', '1234', 'R', 1, 1, 0),
    (9713, '940013001', 11, 3.000, 1, current_date - 1, current_date + 20, current_date - 1, 1, 12, 9702, NULL, NULL, 3, 'E', '1234', 'R', 1, 1, 0),
    -- pallet 9703: a loin and a leg
    (9721, '940021001', 11, 3.100, 1, current_date - 1, current_date + 20, current_date - 1, 1, 12, 9703, NULL, NULL, 3, 'E', '1234', 'R', 1, 1, 0),
    (9722, '940022001', 12, 7.100, 1, current_date - 1, current_date + 20, current_date - 1, 1, 12, 9703, NULL, NULL, 3, 'E', '1234', 'R', 1, 1, 0),
    -- the loin group of table 301: two boxes on pallet 9704, one loose
    (9731, '940031001', 11, 3.000, 1, current_date - 2, current_date + 20, current_date - 2, 1, 12, 9704, 301, NULL, 3, 'E', '1234', 'R', 1, 1, 0),
    (9732, '940032001', 11, 3.000, 1, current_date - 2, current_date + 20, current_date - 2, 1, 12, 9704, 301, NULL, 3, 'E', '1234', 'R', 1, 1, 0),
    (9733, '940033001', 11, 3.000, 1, current_date - 1, current_date + 20, current_date - 1, 1, 12, NULL, 301, NULL, 3, 'E', '1234', 'R', 1, 1, 0),
    -- the loin boxes of reception 9701
    (9741, '940041001', 11, 2.000, 1, current_date - 1, current_date + 20, current_date - 1, 1, 12, NULL, NULL, 9741, 3, 'E', '1234', 'R', 1, 1, 0),
    (9742, '940042001', 11, 2.000, 1, current_date - 1, current_date + 20, current_date - 1, 1, 12, NULL, NULL, 9742, 3, 'E', '1234', 'R', 1, 1, 0),
    (9743, '940043001', 11, 2.000, 1, current_date - 1, current_date + 20, current_date - 1, 1, 12, NULL, NULL, 9743, 3, 'E', '1234', 'R', 1, 1, 0);

-- The group boxes entered stock: the ledger knows them.
INSERT INTO kavro_ven.conta_corrente_produto
       (data_movimento, especie_movimento, id_lote_entrada, peso, sequencial_produto, numero_caixa, codigo_empresa,
        id_parametro_lote, quantidade, codigo_almoxarifado, id_endereco_almoxarifado, entrada_saida, usuario)
SELECT L.data_producao, L.especie_movimento, L.id_lote_entrada, L.peso, L.sequencial_produto, L.numero_caixa, 1,
       L.id_parametro_lote, 1, L.codigo_almoxarifado, L.id_endereco_almoxarifado, 'E', 'supervisor'
  FROM kavro_pcp.lote_entrada L
 WHERE L.id_lote_entrada BETWEEN 9731 AND 9743;
