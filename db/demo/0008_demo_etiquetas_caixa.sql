-- Demo plant's raw-material box labels, one of each kind a reader meets at
-- the line: boxes in stock, a blocked box (by a sector, and by the
-- production block), an expired box, a box in the returns warehouse and a
-- returned box still open, hook rails (one of three boxes, one taken down
-- already), and a pallet its first box read dismantles.  The README lists
-- the codes ("Demo box labels").
--
-- Company 1 prints a box number as six digits and the factory code, so a
-- label's code is the box number itself (nine characters, layout 2 of
-- 0003); the 30-character layout cuts the same number out of a longer code.
-- Boxes are numbered 95nnnn, far above what the stations' own boxes reach
-- (kavro_pcp.sq_numero_caixa); ids 9501 on.
--
-- TENDAL REPROCESSO 1 (line 4, order 4011 of table 401) reads in "Leitor",
-- DESOSSA SUÍNOS (line 3, orders 3011 and 3012 of table 301) in "Leitor e
-- Balança"; both lines refuse expired raw material.
--
-- Applied once per database after 0007, as postgres, in one transaction.

UPDATE kavro_pcp.linha_producao
   SET bloqueia_materia_prima_vencida = 1
 WHERE id_linha_producao IN (3, 4);

-- Company 1 controls the cold loss at deboning: a chilled box read in
-- "Leitor e Balança" is weighed again on the line's scale.
UPDATE kavro_pcp.parametros SET utiliza_quebra_frio_desossa = 1 WHERE codigo_empresa = 1;

-------------------------------------------------------------------------------
-- Hook rails and a pallet
-------------------------------------------------------------------------------
-- Rail 1 carries the two forequarters of 0003 (boxes 3 and 4); rail 2 three
-- hindquarters below; rail 3 was taken down yesterday.

INSERT INTO kavro_pcp.gancheira
       (id_gancheira, codigo_empresa, data_montagem, usuario_montagem, data_desmontagem, usuario_desmontagem)
VALUES (1, 1, current_date - 1 + interval '22 hours', 'supervisor', NULL, NULL),
       (2, 1, current_date + interval '5 hours', 'supervisor', NULL, NULL),
       (3, 1, current_date - 2 + interval '22 hours', 'supervisor', current_date - 1 + interval '9 hours', 'supervisor');

INSERT INTO kavro_pcp.pallet
       (id_pallet, codigo_empresa, desmontar_automatico, data_montagem, usuario_montagem)
VALUES (1, 1, 1, current_date - 1 + interval '18 hours', 'supervisor');

-------------------------------------------------------------------------------
-- Who blocks boxes and why
-------------------------------------------------------------------------------

INSERT INTO kavro_pcp.setor_industria (codigo_setor, descricao)
VALUES (1, 'PRODUÇÃO'),
       (2, 'CONTROLE DE QUALIDADE'),
       (3, 'INSPEÇÃO FEDERAL');

INSERT INTO kavro_pcp.motivo_bloqueio (codigo_motivo_bloqueio, descricao)
VALUES (1, 'TEMPERATURA ACIMA DO LIMITE'),
       (2, 'EMBALAGEM VIOLADA'),
       (3, 'ANÁLISE LABORATORIAL PENDENTE');

-------------------------------------------------------------------------------
-- The boxes
-------------------------------------------------------------------------------

INSERT INTO kavro_pcp.lote_entrada
       (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade, data_producao, data_validade, data_abate,
        codigo_almoxarifado, id_endereco_almoxarifado, id_gancheira, id_pallet, id_parametro_lote,
        especie_movimento, codigo_sif, origem, producao, liberado, bloqueado)
VALUES
    -- line 4: hindquarters and a forequarter in stock
    (9501, '950001001', 18, 61.300, 1, current_date - 1, current_date + 60, current_date - 1, 1, 13, NULL, NULL, 1, 'E',   '1234', 'QA', 1, 1, 0),
    (9502, '950002001', 18, 59.450, 1, current_date - 1, current_date + 60, current_date - 1, 1, 13, NULL, NULL, 1, 'E',   '1234', 'QA', 1, 1, 0),
    (9503, '950003001', 19, 48.900, 1, current_date - 1, current_date + 60, current_date - 1, 1, 13, NULL, NULL, 2, 'E',   '1234', 'QA', 1, 1, 0),
    -- blocked by quality control (history below), and by the production block
    (9504, '950004001', 18, 60.800, 1, current_date - 1, current_date + 60, current_date - 1, 1, 13, NULL, NULL, 1, 'E',   '1234', 'QA', 1, 1, 1),
    (9505, '950005001', 18, 62.050, 1, current_date - 1, current_date + 60, current_date - 1, 1, 13, NULL, NULL, 1, 'E',   '1234', 'QA', 1, 1, 1),
    -- expired three days ago
    (9506, '950006001', 18, 58.700, 1, current_date - 33, current_date - 3, current_date - 33, 1, 13, NULL, NULL, 1, 'E', '1234', 'QA', 1, 1, 0),
    -- returned by a customer: released into the returns warehouse (waiting
    -- for quality control), and one whose return is still open in the
    -- production warehouse
    (9507, '950007001', 18, 60.100, 1, current_date - 4, current_date + 50, current_date - 5, 9, 90, NULL, NULL, 1, 'DEV', '1234', 'QA', 1, 1, 0),
    (9508, '950008001', 18, 59.900, 1, current_date - 4, current_date + 50, current_date - 5, 1, 13, NULL, NULL, 1, 'DEV', '1234', 'QA', 1, 0, 0),
    -- hook rail 2
    (9511, '950011001', 18, 61.200, 1, current_date - 1, current_date + 60, current_date - 1, 1, 13, 2,    NULL, 1, 'E',   '1234', 'QA', 1, 1, 0),
    (9512, '950012001', 18, 59.800, 1, current_date - 1, current_date + 60, current_date - 1, 1, 13, 2,    NULL, 1, 'E',   '1234', 'QA', 1, 1, 0),
    (9513, '950013001', 18, 63.100, 1, current_date - 1, current_date + 60, current_date - 1, 1, 13, 2,    NULL, 1, 'E',   '1234', 'QA', 1, 1, 0),
    -- pallet 1, dismantled by the first of its boxes read
    (9521, '950021001', 18, 60.400, 1, current_date - 1, current_date + 60, current_date - 1, 1, 14, NULL, 1,    1, 'E',   '1234', 'QA', 1, 1, 0),
    (9522, '950022001', 18, 61.900, 1, current_date - 1, current_date + 60, current_date - 1, 1, 14, NULL, 1,    1, 'E',   '1234', 'QA', 1, 1, 0),
    -- line 3: pork loin and leg in stock
    (9531, '950031001', 11, 3.050,  1, current_date - 1, current_date + 20, current_date - 1, 1, 12, NULL, NULL, 3, 'E',   '1234', 'R',  1, 1, 0),
    (9532, '950032001', 12, 7.200,  1, current_date - 1, current_date + 20, current_date - 1, 1, 12, NULL, NULL, 3, 'E',   '1234', 'R',  1, 1, 0);

-- Box 9504 was blocked twice by quality control: the packaging block was
-- lifted, the temperature block still holds.
INSERT INTO kavro_pcp.historico_bloqueio_lote_entrada
       (id_lote_entrada, codigo_setor, codigo_motivo_bloqueio, data_bloqueio, usuario_bloqueio, observacao,
        data_desbloqueio, usuario_desbloqueio)
VALUES (9504, 2, 2, current_date - 1 + interval '10 hours', 'supervisor', NULL,
        current_date - 1 + interval '11 hours', 'supervisor'),
       (9504, 2, 1, current_date - 1 + interval '15 hours', 'supervisor', 'Câmara 2 a 9 °C por duas horas.',
        NULL, NULL);
